#include "engine/physics/SphereCollider.h"

#include "engine/core/Transform.h"

namespace Engine {

detail::WorldShape SphereCollider::BuildShape() const {
    detail::WorldShape s;
    Vec3 scale;
    detail::Placement(GetTransform(), Center(), s, scale);
    s.type = detail::ShapeType::Sphere;
    s.radius = radius * std::max(scale.x, std::max(scale.y, scale.z));
    s.p0 = s.p1 = s.center;
    return s;
}

}  // namespace Engine
