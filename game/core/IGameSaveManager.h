#pragma once

#include <concepts>
#include <optional>

namespace VantorCore {

// What the game manager asks of its save manager: write a record, read one back (nothing when there
// is no usable save). Member templates cannot be virtual, so the contract is a concept.
template <class M, class T>
concept IGameSaveManager = requires(M& manager, const T& data) {
    { manager.template Save<T>(data) } -> std::convertible_to<bool>;
    { manager.template Load<T>() } -> std::same_as<std::optional<T>>;
};

}  // namespace VantorCore
