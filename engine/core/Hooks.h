#pragma once

#include <cstdint>
#include <type_traits>

namespace Engine {

class Component;
class Collider;
struct Collision;

// The hooks a component type may leave as they are. A level is thousands of components (renderers,
// labels, markers) and most of them implement none of these, so the frame loop and the physics world
// only visit a component for the hooks its type overrides: calling the empty ones would do nothing.
enum class Hook : uint16_t {
    None = 0,
    FixedUpdate = 1u << 0,
    Update = 1u << 1,
    LateUpdate = 1u << 2,
    TriggerEnter = 1u << 3,
    TriggerStay = 1u << 4,
    TriggerExit = 1u << 5,
    CollisionEnter = 1u << 6,
    CollisionStay = 1u << 7,
    CollisionExit = 1u << 8,
    All = (1u << 9) - 1,
};
constexpr int HookCount = 9;

constexpr Hook operator|(Hook a, Hook b) {
    return static_cast<Hook>(static_cast<uint16_t>(a) | static_cast<uint16_t>(b));
}
constexpr Hook& operator|=(Hook& a, Hook b) {
    return a = a | b;
}
// True when `set` holds any of the hooks in `wanted`.
constexpr bool Includes(Hook set, Hook wanted) {
    return (static_cast<uint16_t>(set) & static_cast<uint16_t>(wanted)) != 0;
}

namespace detail {

// Works out at compile time which hooks a component type overrides. `&T::Name` names the most
// derived declaration of the hook: while no class between Component and T declares it, it is
// Component's own (empty) one. A hook T declares protected or private cannot be named from here; it
// counts as implemented, which is always safe. Component befriends this probe so that its own
// protected hooks can be named through T.
struct HookProbe {
    template <class T>
    static constexpr Hook Of() {
        Hook h = Hook::None;
#define VANTOR_PROBE_HOOK(Name, Bit, Signature)                                       \
    if constexpr (requires { &T::Name; }) {                                           \
        if constexpr (!std::is_same_v<decltype(&T::Name), Signature>) h |= Hook::Bit; \
    } else {                                                                          \
        h |= Hook::Bit;                                                               \
    }
        VANTOR_PROBE_HOOK(FixedUpdate, FixedUpdate, void (Component::*)())
        VANTOR_PROBE_HOOK(Update, Update, void (Component::*)())
        VANTOR_PROBE_HOOK(LateUpdate, LateUpdate, void (Component::*)())
        VANTOR_PROBE_HOOK(OnTriggerEnter, TriggerEnter, void (Component::*)(Collider&))
        VANTOR_PROBE_HOOK(OnTriggerStay, TriggerStay, void (Component::*)(Collider&))
        VANTOR_PROBE_HOOK(OnTriggerExit, TriggerExit, void (Component::*)(Collider&))
        VANTOR_PROBE_HOOK(OnCollisionEnter, CollisionEnter, void (Component::*)(const Collision&))
        VANTOR_PROBE_HOOK(OnCollisionStay, CollisionStay, void (Component::*)(const Collision&))
        VANTOR_PROBE_HOOK(OnCollisionExit, CollisionExit, void (Component::*)(const Collision&))
#undef VANTOR_PROBE_HOOK
        return h;
    }
};

}  // namespace detail

}  // namespace Engine
