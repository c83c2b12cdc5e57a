/*
 * Ties a collider to the physics world and answers queries against its shape alone. Enabling
 * registers it, disabling unregisters it, and `owner` tells the other methods whether a world
 * holds it. A shape change is announced before the assignment and again after it. Raycast,
 * ClosestPoint and GetBounds build the shape from the current transform instead of reading the
 * cached one.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

Collider::~Collider() {
    // Objects are always disabled before they are freed; this only guards odd teardown paths.
    if (owner) owner->Unregister(*this, false);
}

void Collider::MarkChanged() {
    ++version;
    if (owner) owner->ColliderChanged(*this);
}

void Collider::ChangingShape() {
    if (owner) owner->ShapeChanging(*this);
}

void Collider::SetCenter(const Vec3& c) {
    ChangingShape();
    center = c;
    MarkChanged();
}

Rigidbody* Collider::AttachedRigidbody() const {
    if (owner) return owner->FindAttachedBody(*this);
    // With no owner to ask, walk up from the collider's own object; the first active body met is
    // the nearest.
    for (const GameObject* go = &GetGameObject(); go; go = go->ParentObject())
        for (const auto& comp : go->Components())
            if (auto* rb = comp->As<Rigidbody>(); rb && rb->IsActiveAndEnabled()) return rb;
    return nullptr;
}

detail::WorldShape Collider::BuildShape() const {
    return BuildShapeAt(GetTransform().LocalToWorldMatrix());
}

Bounds Collider::GetBounds() const {
    return BuildShape().ComputeBounds();
}

bool Collider::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit) const {
    const float len = glm::length(direction);
    // The negated comparisons make NaN fail as well; a zero or infinite length could not be
    // normalised.
    if (!(len > 0.0f) || !std::isfinite(len) || !(maxDistance >= 0.0f)) return false;
    const Vec3 dir = direction / len;
    float t;
    Vec3 n;
    if (!detail::RaycastShape(BuildShape(), origin, dir, maxDistance, t, n)) return false;
    hit.point = origin + dir * t;
    hit.normal = n;
    hit.distance = t;
    hit.collider = const_cast<Collider*>(this);
    hit.rigidbody = AttachedRigidbody();
    return true;
}

Vec3 Collider::ClosestPoint(const Vec3& p) const {
    const detail::WorldShape s = BuildShape();
    if (s.type == detail::ShapeType::Box) {
        const Vec3 d = p - s.center;
        const Vec3 l(glm::dot(d, s.axes[0]), glm::dot(d, s.axes[1]), glm::dot(d, s.axes[2]));
        const Vec3 q = glm::clamp(l, -s.halfExtents, s.halfExtents);
        return s.center + s.axes[0] * q.x + s.axes[1] * q.y + s.axes[2] * q.z;
    }
    const Vec3 c = detail::ClosestPointOnSegment(p, s.p0, s.p1);
    const Vec3 d = p - c;
    const float len = glm::length(d);
    // With a radius of zero or more, a point on the segment (len 0) returns as p, so the division
    // never sees zero.
    return len <= s.radius ? p : c + d * (s.radius / len);
}

void Collider::OnEnable() {
    World::Current().System<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
    if (owner) owner->Unregister(*this);
}

namespace detail {
// The transform's world axes and the scale along each (skew from rotated non-uniform parents is
// squared away: colliders stay boxes, spheres and capsules).
void Placement(const Mat4& m, const Vec3& localCenter, WorldShape& s, Vec3& scale) {
    s.center = Vec3(m * Vec4(localCenter, 1.0f));
    Vec3 c[3] = {Vec3(m[0]), Vec3(m[1]), Vec3(m[2])};
    const std::array<Vec3, 3> unit{Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};
    for (int i = 0; i < 3; ++i) scale[i] = glm::length(c[i]);
    // Gram-Schmidt, falling back to the world axes for degenerate (zero-scale) columns.
    Vec3 a0 = scale[0] > 1e-12f ? c[0] / scale[0] : unit[0];
    Vec3 a1 = c[1] - a0 * glm::dot(c[1], a0);
    float l1 = glm::length(a1);
    if (!(l1 > 1e-12f)) {
        // Start from Y unless a0 is nearly parallel to it, where removing the projection would
        // leave almost nothing to normalise; then start from X.
        a1 = std::fabs(a0.y) < 0.9f ? Vec3(0, 1, 0) - a0 * a0.y : Vec3(1, 0, 0) - a0 * a0.x;
        l1 = glm::length(a1);
    }
    a1 /= l1;
    Vec3 a2 = glm::cross(a0, a1);
    // The cross product is right-handed, so a mirrored matrix needs the flip: with columns X, Y
    // and (0, 0, -2), a2 turns from +Z to -Z while scale.z stays 2.
    if (glm::dot(a2, c[2]) < 0.0f && scale[2] > 1e-12f) a2 = -a2;
    s.axes = {a0, a1, a2};
}
}  // namespace detail

}  // namespace Engine
