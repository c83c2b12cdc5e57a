#pragma once

// The physics world's own view of a collider: its shape placed in world space, with scale applied.
// Contact generation and the ray and sphere casts work on these only, never on components.

#include <array>

#include "engine/math/Math.h"
#include "engine/math/Bounds.h"

namespace Engine {
class Transform;
}

namespace Engine::detail {

enum class ShapeType : uint8_t { Sphere = 0, Capsule = 1, Box = 2 };

struct WorldShape {
    ShapeType type = ShapeType::Sphere;
    Vec3 center{0.0f};
    std::array<Vec3, 3> axes{Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)};  // box orientation
    Vec3 halfExtents{0.0f};                                                 // box
    float radius = 0.0f;                                                    // sphere, capsule
    Vec3 p0{0.0f}, p1{0.0f};  // capsule segment ends (equal to the centre for a sphere)

    Bounds ComputeBounds() const;
};

// Up to eight points of one touching pair; the normal points from shape A towards shape B.
struct Manifold {
    static constexpr int MaxPoints = 8;
    Vec3 normal{0.0f, 1.0f, 0.0f};
    std::array<Vec3, MaxPoints> points{};
    std::array<float, MaxPoints> depths{};  // positive while overlapping
    int count = 0;

    void Add(const Vec3& p, float depth) {
        if (count < MaxPoints) {
            points[static_cast<size_t>(count)] = p;
            depths[static_cast<size_t>(count)] = depth;
            ++count;
        }
    }
};

// Fills the manifold when the shapes touch or overlap; false when they are apart.
bool Collide(const WorldShape& a, const WorldShape& b, Manifold& out);

// The first hit of a ray (unit direction) within maxDistance, from outside the shape. A ray that
// starts inside the shape does not hit it.
bool RaycastShape(const WorldShape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& t,
                  Vec3& normal);
// A sphere swept along a ray; point is on the shape's surface. Starting overlaps do not count.
bool SphereCastShape(const WorldShape& s, const Vec3& origin, float radius, const Vec3& dir,
                     float maxDistance, float& t, Vec3& normal, Vec3& point);

// The transform's world position of localCenter, its orthonormal world axes and its scale per axis.
void Placement(const Mat4& m, const Vec3& localCenter, WorldShape& s, Vec3& scale);

// Closest points between segments p1-q1 and p2-q2, as parameters s, t in [0, 1].
void ClosestSegmentSegment(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, float& s,
                           float& t);
Vec3 ClosestPointOnSegment(const Vec3& p, const Vec3& a, const Vec3& b);

}  // namespace Engine::detail
