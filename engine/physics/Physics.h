#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RaycastHit.h"

namespace Engine {

class Collider;

// The scene queries and global settings of the current World's PhysicsWorld. Directions need not be
// normalised (a zero direction hits nothing). Rays and swept spheres that start inside a collider do
// not report it. Layer masks have bit n set for layer n.
class Physics {
public:
    static constexpr uint32_t AllLayers = 0xffffffffu;
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << IgnoreRaycastLayer);

    static Vec3 Gravity();
    static void SetGravity(const Vec3& g);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    static void SyncTransforms();

    static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit,
                        float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray passes into, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Vec3& origin, const Vec3& direction, float maxDistance = Infinity,
        uint32_t layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders touching or inside the sphere, in creation order.
    static std::vector<Collider*> OverlapSphere(
        const Vec3& position, float radius, uint32_t layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(const Vec3& position, float radius, uint32_t layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace Engine
