#pragma once

#include "engine/math/Math.h"

namespace Engine {

class Collider;
class Rigidbody;

// Where a ray or a swept sphere first touched a collider.
struct RaycastHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached body, null when static
};

}  // namespace Engine
