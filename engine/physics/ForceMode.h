#pragma once

#include <cstdint>

namespace Engine {

// How AddForce and AddTorque read their argument. Force and Acceleration act over the next physics
// step; Impulse and VelocityChange act at once (also at the next step, before integration).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about, in world space. Combine with |.
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
    FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<uint32_t>(a) &
                                             static_cast<uint32_t>(RigidbodyConstraints::FreezeAll));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flags)) != 0;
}

// Whether a query reports trigger colliders; UseGlobal follows Physics::QueriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

}  // namespace Engine
