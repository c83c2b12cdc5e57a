#pragma once

#include <cstdint>

#include "engine/core/GameObject.h"

namespace VantorCore::ComponentInitializer {

enum class ComponentLocation : int32_t { Self = 0, Children = 1, Parent = 2 };

// The object's own component of type T, added if it has none. `location` is accepted for callers
// written against the wider form and is not consulted.
template <class T>
T* SetInitialComponent(Engine::GameObject& target, ComponentLocation location = ComponentLocation::Self) {
    (void)location;
    if (T* existing = target.GetComponent<T>()) return existing;
    return target.AddComponent<T>();
}

}  // namespace VantorCore::ComponentInitializer
