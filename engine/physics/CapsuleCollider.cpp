/*
 * Builds the capsule as a world-space segment with a radius, using the centre, axes and scale from
 * Placement.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Transform.h"

namespace Engine {

detail::WorldShape CapsuleCollider::BuildShapeAt(const Mat4& localToWorld) const {
    detail::WorldShape s;
    Vec3 scale;
    detail::Placement(localToWorld, Center(), s, scale);
    s.type = detail::ShapeType::Capsule;
    const int a1 = (direction + 1) % 3, a2 = (direction + 2) % 3;
    s.radius = radius * std::max(scale[a1], scale[a2]);
    const float h = height * scale[direction];
    // The ends count towards the height: at unit scale, height 2 and radius 0.5 give 0.5, while
    // height 1 gives 0, a ball.
    const float half = std::max(h * 0.5f - s.radius, 0.0f);
    const Vec3 axis = s.axes[static_cast<size_t>(direction)];
    s.p0 = s.center - axis * half;
    s.p1 = s.center + axis * half;
    return s;
}

// The segment's half length never exceeds half the height, whatever the scale.
float CapsuleCollider::LocalReach() const {
    return glm::length(Center()) + height * 0.5f + radius;
}

}  // namespace Engine
