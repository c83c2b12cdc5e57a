#pragma once

#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace Engine {

// A weak, generation-checked handle to a scene object or component. Copy it freely and keep it
// across frames; it reads as null once its target has been freed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT(google-explicit-constructor): handles read like pointers
        if (target) {
            const Object* o = target;
            index = o->SlotIndex();
            generation = o->SlotGeneration();
        }
    }
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        if (generation == 0) return nullptr;
        return static_cast<T*>(detail::ObjectTable::Get().Resolve(index, generation));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return index == o.index && generation == o.generation; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { *this = Ref(); }

private:
    uint32_t index = 0;
    uint32_t generation = 0;
};

}  // namespace Engine
