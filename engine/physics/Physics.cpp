/*
 * Forwards static physics calls to the PhysicsWorld of whichever World is current. No state is
 * kept here, so settings belong to that world and do not follow a switch to another.
 */
#include "engine/physics/Physics.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {
// Looked up anew on every call; a cached reference would go on naming the old world after a
// switch.
PhysicsWorld& Current() {
    return World::Current().System<PhysicsWorld>();
}
}  // namespace

Vec3 Physics::Gravity() {
    return Current().Gravity();
}
// Also wakes every body, since a sleeping one skips gravity.
void Physics::SetGravity(const Vec3& g) {
    Current().SetGravity(g);
}
// Clears or sets the bit in both layers' masks, so argument order is irrelevant; layers outside 0
// to 31 are ignored. Queries don't consult this matrix.
void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    Current().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return Current().GetIgnoreLayerCollision(layerA, layerB);
}
bool Physics::QueriesHitTriggers() {
    return Current().QueriesHitTriggers();
}
// Consulted only by queries passing UseGlobal.
void Physics::SetQueriesHitTriggers(bool value) {
    Current().SetQueriesHitTriggers(value);
}
// Queries sync by themselves only once per frame: after moving a Transform later in that frame,
// call this or they see the old pose.
void Physics::SyncTransforms() {
    Current().SyncTransforms();
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Current().Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}
// On a miss, hit is left untouched.
bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Current().Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}
std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Current().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}
bool Physics::SphereCast(const Vec3& origin, float radius, const Vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return Current().SphereCast(origin, radius, direction, maxDistance, hit, layerMask, triggers);
}
std::vector<Collider*> Physics::OverlapSphere(const Vec3& position, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    return Current().OverlapSphere(position, radius, layerMask, triggers);
}
// Builds the full overlap list and tests it for emptiness, so it costs as much as OverlapSphere.
bool Physics::CheckSphere(const Vec3& position, float radius, uint32_t layerMask,
                          QueryTriggerInteraction triggers) {
    return Current().CheckSphere(position, radius, layerMask, triggers);
}

}  // namespace Engine
