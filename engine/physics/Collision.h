#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace Engine {

class Collider;
class Rigidbody;
class GameObject;

// One point where two colliders touch. The normal points from the other collider towards the one
// receiving the callback; separation is negative while they overlap.
struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// What a collision callback hears about the other side. Valid only during the callback.
struct Collision {
    Collider* collider = nullptr;        // the other collider
    Rigidbody* rigidbody = nullptr;      // the other collider's body, null for a static collider
    GameObject* gameObject = nullptr;    // the other collider's object
    std::vector<ContactPoint> contacts;  // empty in OnCollisionExit
    Vec3 relativeVelocity{0.0f};  // the other side's velocity minus the receiver's, at the first contact
    Vec3 impulse{0.0f};           // total impulse the solver applied to the receiver this step

    int ContactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
};

}  // namespace Engine
