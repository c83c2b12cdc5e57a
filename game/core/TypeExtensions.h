#pragma once

#include <concepts>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace VantorCore {

// What the registry needs to know about a type, answered at compile time: C++ has no run-time type
// enumeration, so the questions are asked of the type itself.
namespace TypeExtensions {

// Anything that lives in a scene (objects and their components).
template <class T>
inline constexpr bool IsSceneObject = std::is_base_of_v<Engine::Object, T>;

// A behaviour attached to a scene object.
template <class T>
inline constexpr bool IsSceneBehaviour = std::is_base_of_v<Engine::Component, T>;

// A class the registry can make itself: not part of a scene, and constructible without arguments.
template <class T>
inline constexpr bool IsPlainObject =
    std::is_class_v<T> && !IsSceneObject<T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>;

// True when T can stand where Type is asked for.
template <class T, class Type>
inline constexpr bool CheckIfImplements = std::is_convertible_v<T*, Type*>;

// A readable name for messages ("Game::LevelManager" rather than a mangled symbol).
std::string DemangledName(const std::type_info& info);

template <class T>
std::string TypeName() {
    return DemangledName(typeid(T));
}

}  // namespace TypeExtensions
}  // namespace VantorCore
