/*
 * Turns the local ball into a world sphere, with the segment ends collapsed onto its centre.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"

namespace Engine {

detail::WorldShape SphereCollider::BuildShapeAt(const Mat4& localToWorld) const {
    detail::WorldShape s;
    Vec3 scale;
    detail::Placement(localToWorld, Center(), s, scale);
    s.type = detail::ShapeType::Sphere;
    s.radius = radius * std::max(scale.x, std::max(scale.y, scale.z));
    s.p0 = s.p1 = s.center;
    return s;
}

// No point of the ball is farther from the local origin: centre (3,4,0) with radius 1 gives 6.
float SphereCollider::LocalReach() const {
    return glm::length(Center()) + radius;
}

}  // namespace Engine
