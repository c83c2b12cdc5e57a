#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/ForceMode.h"

namespace Engine {

class Collider;
class PhysicsWorld;
class Transform;

// Makes its object (and the colliders on it and its children) a moving body. A dynamic body is
// integrated by the physics world each fixed step and pushed by contacts; a kinematic body moves
// only where the game puts it (its Transform, or MovePosition/MoveRotation for the next step) and
// pushes dynamic bodies without being pushed back. The Transform is the body's pose: moving the
// Transform moves the body.
class Rigidbody final : public Component {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    float Mass() const { return mass; }
    void SetMass(float m) { mass = std::isfinite(m) && m > 1e-7f ? m : 1e-7f; }
    // A kinematic body reports the velocity it moved with during the last step.
    Vec3 Velocity() const { return isKinematic ? kinematicVelocity : velocity; }
    void SetVelocity(const Vec3& v);
    Vec3 AngularVelocity() const { return isKinematic ? kinematicAngularVelocity : angularVelocity; }
    void SetAngularVelocity(const Vec3& w);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value) {
        useGravity = value;
        Wake();
    }
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);
    float Drag() const { return drag; }
    void SetDrag(float d) { drag = std::max(0.0f, d); }
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float d) { angularDrag = std::max(0.0f, d); }
    RigidbodyConstraints Constraints() const { return constraints; }
    void SetConstraints(RigidbodyConstraints c);
    bool DetectCollisions() const { return detectCollisions; }
    void SetDetectCollisions(bool value) { detectCollisions = value; }
    float MaxAngularVelocity() const { return maxAngularVelocity; }
    void SetMaxAngularVelocity(float w) { maxAngularVelocity = std::max(0.0f, w); }

    // The pose, read from and written to the Transform.
    Vec3 Position() const;
    void SetPosition(const Vec3& p);
    Quat Rotation() const;
    void SetRotation(const Quat& q);
    // Average of the attached solid colliders' centres (the body's position without colliders).
    Vec3 WorldCenterOfMass() const;

    // Forces on a kinematic body are ignored. Force and Acceleration last one step.
    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode = ForceMode::Force);
    // A push away from `position`: the direction runs from the explosion point, lowered by
    // upwardsModifier along -Y, to the centre of mass; the strength falls off linearly from `force`
    // at the point to zero at `radius` (a radius of 0 means no falloff); bodies farther than the
    // radius are untouched. A body right at the point is pushed straight up.
    void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.0f,
                           ForceMode mode = ForceMode::Force);

    // Kinematic moves: the body is at the target at the next step, having moved there with the
    // matching velocity (so it pushes what it passes). On a dynamic body they teleport at that step.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    // A dynamic body that has barely moved for half a second falls asleep by itself (see
    // PhysicsWorld::SetSleepThreshold); forces, velocity and pose changes and anything moving into it
    // wake it.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const { return sleeping; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void Wake() {
        sleeping = false;
        restingTime = 0.0f;
    }

    float mass = 1.0f;
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f};
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    bool detectCollisions = true;
    float maxAngularVelocity = 50.0f;
    bool sleeping = false;
    float restingTime = 0.0f;  // how long it has moved slower than the sleep threshold

    // Accumulated until the next step.
    Vec3 pendingAcceleration{0.0f};
    Vec3 pendingVelocityChange{0.0f};
    Vec3 pendingTorque{0.0f};  // as torque (scaled by inverse inertia at the step)
    Vec3 pendingAngularImpulse{0.0f};
    Vec3 pendingAngularAcceleration{0.0f};
    Vec3 pendingAngularVelocityChange{0.0f};
    bool hasMovePosition = false, hasMoveRotation = false;
    Vec3 movePosition{0.0f};
    Quat moveRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Step state kept by the physics world.
    PhysicsWorld* owner = nullptr;
    Transform* placement = nullptr;  // its object's Transform, which never changes
    std::vector<Collider*> colliders;  // attached and enabled, by creation order
    Vec3 kinematicVelocity{0.0f};
    Vec3 kinematicAngularVelocity{0.0f};
    bool hasLastPose = false;
    Vec3 lastPosition{0.0f};
    Quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // Solver scratch.
    Vec3 stepPosition{0.0f};
    Quat stepRotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 com{0.0f};
    Vec3 invMassAxes{0.0f};  // per world axis, zero on frozen axes and for fixed bodies
    glm::mat3 invInertia{0.0f};
    Vec3 v{0.0f}, w{0.0f};    // solver velocities
    Vec3 pv{0.0f}, pw{0.0f};  // position-correction velocities, dropped after the step
    bool solverDynamic = false;
    // What invMassAxes and invInertia were last worked out from.
    bool inertiaKnown = false;
    bool inertiaHasPrimary = false;
    int inertiaPrimary = 0;
    uint32_t inertiaShape = 0;
    float inertiaMass = 0.0f;
    RigidbodyConstraints inertiaConstraints = RigidbodyConstraints::None;
};

}  // namespace Engine
