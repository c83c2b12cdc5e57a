/*
 * Turns the local box into a world shape: Placement fills centre, axes and scale, and the half
 * extents follow from the scale.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Transform.h"

namespace Engine {

detail::WorldShape BoxCollider::BuildShapeAt(const Mat4& localToWorld) const {
    detail::WorldShape s;
    Vec3 scale;
    detail::Placement(localToWorld, Center(), s, scale);
    s.type = detail::ShapeType::Box;
    s.halfExtents = size * scale * 0.5f;
    s.radius = 0.0f;
    s.p0 = s.p1 = s.center;
    return s;
}

float BoxCollider::LocalReach() const {
    // Half the diagonal reaches the farthest corner.
    return glm::length(Center()) + glm::length(size) * 0.5f;
}

}  // namespace Engine
