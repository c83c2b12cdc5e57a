// Rays and swept spheres against world shapes. A swept sphere is a ray against the shape grown by
// the sphere's radius: a bigger sphere, a fatter capsule, or a box with rounded edges (its faces
// pushed out, its edges capsules).
#include <cmath>

#include "engine/physics/Shape.h"

namespace Engine::detail {

namespace {

// Solves for the nearer crossing with `d` taken as unit length, so the quadratic has no leading
// factor and `t` is a distance. From (-3,0,0) along +x at a unit sphere on the origin, b is -3, cc
// 8 and disc 1, giving t = 2 and normal (-1,0,0). `t` may be overwritten even when the result is
// false.
bool RaySphere(const Vec3& c, float r, const Vec3& o, const Vec3& d, float maxT, float& t, Vec3& n) {
    const Vec3 m = o - c;
    const float b = glm::dot(m, d);
    const float cc = glm::dot(m, m) - r * r;
    if (cc <= 0.0f || b > 0.0f) return false;  // starts inside, or points away
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    // With cc positive and b not above zero the root cannot be negative in exact arithmetic; the
    // clamp only absorbs rounding.
    if (t < 0.0f) t = 0.0f;
    if (t > maxT) return false;
    n = glm::normalize(o + d * t - c);
    return true;
}

// Takes the nearest of up to three hits: the sphere at each end and the side of the cylinder
// between them. A start inside or on the surface is no hit, and `d` must be unit length for the
// end spheres.
bool RayCapsule(const Vec3& p0, const Vec3& p1, float r, const Vec3& o, const Vec3& d, float maxT, float& t,
                Vec3& n) {
    const Vec3 closest = ClosestPointOnSegment(o, p0, p1);
    if (glm::dot(o - closest, o - closest) <= r * r) return false;
    bool hit = false;
    // Both the range limit and the best distance so far, so each later test can only report
    // something no farther away.
    float bt = maxT;
    Vec3 bn(0.0f);
    float ct;
    Vec3 cn;
    if (RaySphere(p0, r, o, d, bt, ct, cn)) {
        hit = true;
        bt = ct;
        bn = cn;
    }
    if (RaySphere(p1, r, o, d, bt, ct, cn) && (!hit || ct < bt)) {
        hit = true;
        bt = ct;
        bn = cn;
    }
    const Vec3 axis = p1 - p0;
    const float len = glm::length(axis);
    // A segment this short has no usable axis to divide by; the end spheres already cover it.
    if (len > 1e-6f) {
        const Vec3 a = axis / len;
        const Vec3 m = o - p0;
        // Removing the part along the axis turns the side test into a ray against a circle in the
        // plane across it.
        const Vec3 md = m - a * glm::dot(m, a);
        const Vec3 dd = d - a * glm::dot(d, a);
        const float A = glm::dot(dd, dd);
        // A ray along the axis never crosses the side from outside, and dividing by a near-zero A
        // would blow up; the end spheres decide.
        if (A > 1e-12f) {
            const float B = glm::dot(md, dd);
            const float C = glm::dot(md, md) - r * r;
            const float disc = B * B - A * C;
            if (disc >= 0.0f) {
                const float tc = (-B - std::sqrt(disc)) / A;
                // Position of the side hit along the axis. Outside 0..len the infinite cylinder
                // was hit beyond the segment, where only the end spheres count.
                const float y = glm::dot(m + d * tc, a);
                if (tc >= 0.0f && tc <= bt && y >= 0.0f && y <= len) {
                    hit = true;
                    bt = tc;
                    bn = glm::normalize(md + dd * tc);
                }
            }
        }
    }
    if (!hit) return false;
    t = bt;
    n = bn;
    return true;
}

// Slab test in box space; the box is grown by `grow` on every face.
bool RayBoxLocal(const Vec3& o, const Vec3& d, const Vec3& h, float maxT, float& t, int& axis, float& sign) {
    // The ray is inside the box between its latest entry and its earliest exit over the three
    // slabs; once entry passes exit there is no such stretch.
    float tEnter = -Infinity, tExit = Infinity;
    axis = -1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this pair of faces: the ray is between them for its whole length or not at
        // all, and the division below must be avoided.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t1 = (-h[i] - o[i]) * inv, t2 = (h[i] - o[i]) * inv;
        float s = -1.0f;  // entering through the negative face
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        // The slab entered last is the face really struck, so it supplies the axis and sign of the
        // normal. On a tie the lower axis keeps it.
        if (t1 > tEnter) {
            tEnter = t1;
            axis = i;
            sign = s;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    if (axis < 0 || tEnter < 0.0f || tEnter > maxT) return false;  // inside, behind, or too far
    t = tEnter;
    return true;
}

// Projects onto the box's axes. With orthonormal axes this keeps lengths, so a distance found in
// box space also holds in the world.
Vec3 BoxLocal(const WorldShape& b, const Vec3& p) {
    const Vec3 q = p - b.center;
    return Vec3(glm::dot(q, b.axes[0]), glm::dot(q, b.axes[1]), glm::dot(q, b.axes[2]));
}
Vec3 BoxDir(const WorldShape& b, const Vec3& v) {
    return Vec3(glm::dot(v, b.axes[0]), glm::dot(v, b.axes[1]), glm::dot(v, b.axes[2]));
}
Vec3 BoxToWorldDir(const WorldShape& b, const Vec3& v) {
    return b.axes[0] * v.x + b.axes[1] * v.y + b.axes[2] * v.z;
}

}  // namespace

// `dir` must be unit length. Read `t` and `normal` only after a true result.
bool RaycastShape(const WorldShape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& t,
                  Vec3& normal) {
    switch (s.type) {
        case ShapeType::Sphere:
            return RaySphere(s.center, s.radius, origin, dir, maxDistance, t, normal);
        case ShapeType::Capsule:
            return RayCapsule(s.p0, s.p1, s.radius, origin, dir, maxDistance, t, normal);
        case ShapeType::Box: {
            int axis;
            float sign = 1.0f;
            if (!RayBoxLocal(BoxLocal(s, origin), BoxDir(s, dir), s.halfExtents, maxDistance, t, axis, sign))
                return false;
            normal = s.axes[static_cast<size_t>(axis)] * sign;
            return true;
        }
    }
    return false;
}

// Here `t` is how far the sphere's centre travels, and `point` is that centre moved back by
// `radius` along the normal. A 0.5 sphere cast from (-3,0,0) along +x at a unit sphere on the
// origin stops at t = 1.5 and touches at (-1,0,0).
bool SphereCastShape(const WorldShape& s, const Vec3& origin, float radius, const Vec3& dir,
                     float maxDistance, float& t, Vec3& normal, Vec3& point) {
    switch (s.type) {
        case ShapeType::Sphere:
            if (!RaySphere(s.center, s.radius + radius, origin, dir, maxDistance, t, normal)) return false;
            point = origin + dir * t - normal * radius;
            return true;
        case ShapeType::Capsule:
            if (!RayCapsule(s.p0, s.p1, s.radius + radius, origin, dir, maxDistance, t, normal)) return false;
            point = origin + dir * t - normal * radius;
            return true;
        case ShapeType::Box: {
            const Vec3 lo = BoxLocal(s, origin);
            const Vec3 ld = BoxDir(s, dir);
            const Vec3& h = s.halfExtents;
            // Starting overlap: the sphere's centre already lies in the rounded box.
            const Vec3 q = glm::clamp(lo, -h, h);
            if (glm::dot(lo - q, lo - q) <= radius * radius) return false;
            int axis;
            float sign = 1.0f;
            if (!RayBoxLocal(lo, ld, h + Vec3(radius), maxDistance, t, axis, sign)) return false;
            const Vec3 p = lo + ld * t;
            // Counts the other axes on which the hit lies beyond the original face. With h of 1
            // and radius 0.5, a hit at (-1.5,1.2,0) is past the y edge, so the flat face is not
            // what the sphere meets.
            int outside = 0;
            for (int i = 0; i < 3; ++i)
                if (i != axis && std::fabs(p[i]) > h[i] + 1e-6f) ++outside;
            if (outside == 0) {
                normal = s.axes[static_cast<size_t>(axis)] * sign;
                point = origin + dir * t - normal * radius;
                return true;
            }
            // Past a face's edge: the rounded edges decide, and they may miss altogether.
            bool hit = false;
            float best = maxDistance;
            Vec3 bestN(0.0f);
            // Three directions with four sign pairs make the twelve edges; the capsules' round
            // ends also cover the corners.
            for (int e = 0; e < 3; ++e) {
                const int a1 = (e + 1) % 3, a2 = (e + 2) % 3;
                for (float s1 : {-1.0f, 1.0f})
                    for (float s2 : {-1.0f, 1.0f}) {
                        Vec3 c(0.0f);
                        c[a1] = s1 * h[a1];
                        c[a2] = s2 * h[a2];
                        Vec3 e0 = c, e1 = c;
                        e0[e] = -h[e];
                        e1[e] = h[e];
                        float te;
                        Vec3 ne;
                        if (RayCapsule(e0, e1, radius, lo, ld, best, te, ne) && (!hit || te < best)) {
                            hit = true;
                            best = te;
                            bestN = ne;
                        }
                    }
            }
            if (!hit) return false;
            t = best;
            // The edges were tested in box space, so the normal has to be turned back, while the
            // distance carries over unchanged.
            normal = BoxToWorldDir(s, bestN);
            point = origin + dir * t - normal * radius;
            return true;
        }
    }
    return false;
}

}  // namespace Engine::detail
