/*
 * Holds the parts of a body that run between physics steps: joining and leaving the simulation,
 * reading and moving the pose, and collecting pushes. Nothing here integrates motion. Forces,
 * torques and kinematic targets pile up in pending fields for the next step, while velocity and
 * pose setters act at once. Changes that could set the body moving also wake it, and vector inputs
 * that aren't finite are dropped before they reach any state.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {
bool Finite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

Rigidbody::~Rigidbody() {
    if (owner) owner->Unregister(*this);
}

void Rigidbody::OnEnable() {
    World::Current().System<PhysicsWorld>().Register(*this);
}

void Rigidbody::OnDisable() {
    // Goes through owner rather than the current world, so the body leaves the simulation it
    // joined even if another world is current by now.
    if (owner) owner->Unregister(*this);
}

void Rigidbody::SetVelocity(const Vec3& value) {
    if (!Finite(value)) return;  // a NaN would spread through every body it touches
    velocity = value;
    Wake();
}

void Rigidbody::SetAngularVelocity(const Vec3& value) {
    if (!Finite(value)) return;
    angularVelocity = value;
    Wake();
}

void Rigidbody::SetIsKinematic(bool value) {
    // Setting the same value again must not wake the body or discard its last pose.
    if (isKinematic == value) return;
    isKinematic = value;
    hasLastPose = false;  // the first kinematic step measures no motion from an old pose
    kinematicVelocity = Vec3(0.0f);
    kinematicAngularVelocity = Vec3(0.0f);
    Wake();
}

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
    constraints = c & RigidbodyConstraints::FreezeAll;
    Wake();
}

Vec3 Rigidbody::Position() const {
    return GetTransform().Position();
}
void Rigidbody::SetPosition(const Vec3& p) {
    if (!Finite(p)) return;
    GetTransform().SetPosition(p);
    lastPosition = p;  // a teleport, not a motion
    Wake();
}
Quat Rigidbody::Rotation() const {
    return GetTransform().Rotation();
}
void Rigidbody::SetRotation(const Quat& q) {
    GetTransform().SetRotation(q);
    // Read back instead of copying q, so the remembered pose is exactly what the Transform
    // reports.
    lastRotation = GetTransform().Rotation();
    Wake();
}

// A plain average, not weighted by size: solid centres at x = 0 and x = 4 give 2 whatever their
// volumes. Each call builds every solid shape anew.
Vec3 Rigidbody::WorldCenterOfMass() const {
    Vec3 sum(0.0f);
    int n = 0;
    for (const Collider* c : colliders) {
        if (c->IsTrigger()) continue;
        sum += c->BuildShape().center;
        ++n;
    }
    return n > 0 ? sum / static_cast<float>(n) : Position();
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic || !Finite(force)) return;
    switch (mode) {
        case ForceMode::Force:
            // SetMass keeps mass at 1e-7 or more, so this never divides by zero. A force of 10 on
            // a mass of 2 adds 5.
            pendingAcceleration += force / mass;
            break;
        case ForceMode::Acceleration:
            pendingAcceleration += force;
            break;
        case ForceMode::Impulse:
            pendingVelocityChange += force / mass;
            break;
        case ForceMode::VelocityChange:
            pendingVelocityChange += force;
            break;
    }
    Wake();
}

void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) {
    AddForce(GetTransform().TransformDirection(force), mode);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic || !Finite(torque)) return;
    switch (mode) {
        case ForceMode::Force:
            // Unlike AddForce, nothing is divided here: torque and angular impulse are kept raw
            // until the step applies the inverse inertia.
            pendingTorque += torque;
            break;
        case ForceMode::Acceleration:
            pendingAngularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            pendingAngularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            pendingAngularVelocityChange += torque;
            break;
    }
    Wake();
}

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    AddForce(force, mode);
    AddTorque(glm::cross(position - WorldCenterOfMass(), force), mode);
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier,
                                  ForceMode mode) {
    if (isKinematic || !std::isfinite(force) || !std::isfinite(radius) || !std::isfinite(upwardsModifier) ||
        !Finite(position))
        return;
    const Vec3 com = WorldCenterOfMass();
    const float distance = glm::length(com - position);
    if (radius > 0.0f && distance > radius) return;
    // The modifier bends only the direction; falloff uses the true distance. With force 100,
    // radius 10, modifier 4, the explosion at the origin and the centre at (3, 0, 0), falloff is
    // 0.7, the direction (0.6, 0.8, 0) and the push (42, 56, 0).
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    const Vec3 from = position - Vec3(0.0f, upwardsModifier, 0.0f);
    const Vec3 d = com - from;
    const float len = glm::length(d);
    const Vec3 dir = len > 1e-6f ? d / len : Vec3(0.0f, 1.0f, 0.0f);
    AddForce(dir * (force * falloff), mode);
}

void Rigidbody::MovePosition(const Vec3& p) {
    if (!Finite(p)) return;
    hasMovePosition = true;
    movePosition = p;
    Wake();
}

void Rigidbody::MoveRotation(const Quat& q) {
    const float n = glm::length(q);
    // Written as a negated comparison so that a NaN length is rejected along with a near-zero one.
    if (!(n > 1e-12f) || !std::isfinite(n)) return;
    hasMoveRotation = true;
    moveRotation = q / n;
    Wake();
}

void Rigidbody::Sleep() {
    sleeping = true;
    velocity = angularVelocity = Vec3(0.0f);
}

void Rigidbody::WakeUp() {
    Wake();
}

}  // namespace Engine
