#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/math/Random.h"

namespace VantorCore::ListExtensions {

// Inserts newItem right after the first occurrence of item; at the front when item is absent.
template <class T>
void VtAddAfterOf(std::vector<T>& list, const T& item, T newItem) {
    auto it = std::find(list.begin(), list.end(), item);
    const auto index = it == list.end() ? 0 : std::distance(list.begin(), it) + 1;
    list.insert(list.begin() + index, std::move(newItem));
}

// Inserts newItem where the first occurrence of item is. There is no such place when item is absent.
template <class T>
void VtAddBeforeOf(std::vector<T>& list, const T& item, T newItem) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) throw std::invalid_argument("VtAddBeforeOf: the item is not in the list");
    list.insert(it, std::move(newItem));
}

template <class T>
void VtAddToFront(std::vector<T>& list, T item) {
    list.insert(list.begin(), std::move(item));
}

// A uniformly drawn item of a non-empty list.
template <class T>
const T& VtRandomItem(const std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("VtRandomItem: the list is empty");
    return list[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int32_t>(list.size())))];
}

template <class T>
T VtRandomItemRemove(std::vector<T>& list) {
    T picked = VtRandomItem(list);
    list.erase(std::find(list.begin(), list.end(), picked));
    return picked;
}

// Each position in turn takes a uniformly drawn item from the positions not yet filled.
template <class T>
void VtShuffle(std::vector<T>& list) {
    const auto count = static_cast<int32_t>(list.size());
    for (int32_t i = 0; i + 1 < count; ++i) {
        const int32_t r = Engine::Random::Range(0, count - i);
        std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(i + r)]);
    }
}

}  // namespace VantorCore::ListExtensions
