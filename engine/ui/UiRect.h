#pragma once

#include "engine/math/Math.h"

namespace Engine::Ui {

// An axis-aligned rectangle, y down: min is the top-left corner.
struct UiRect {
    Vec2 min{0};
    Vec2 size{0};

    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool Empty() const { return !(size.x > 0.0f) || !(size.y > 0.0f); }
    static UiRect FromMinMax(Vec2 a, Vec2 b) { return UiRect{a, b - a}; }
    UiRect Intersect(const UiRect& o) const {
        const Vec2 lo = glm::max(min, o.min);
        const Vec2 hi = glm::min(Max(), o.Max());
        return UiRect{lo, glm::max(hi - lo, Vec2(0))};
    }
    bool operator==(const UiRect&) const = default;
};

// 2D affine map (local units to screen pixels): p' = m * (x, y, 1).
struct Affine2 {
    glm::mat3 m{1.0f};

    Vec2 Apply(Vec2 p) const {
        const glm::vec3 r = m * glm::vec3(p, 1.0f);
        return Vec2(r.x, r.y);
    }
    Vec2 ApplyVector(Vec2 v) const {
        const glm::vec3 r = m * glm::vec3(v, 0.0f);
        return Vec2(r.x, r.y);
    }
    Affine2 operator*(const Affine2& o) const { return Affine2{m * o.m}; }
    Affine2 Inverse() const { return Affine2{glm::inverse(m)}; }
    static Affine2 Translate(Vec2 t) {
        Affine2 a;
        a.m[2] = glm::vec3(t, 1.0f);
        return a;
    }
    static Affine2 Scale(Vec2 s) {
        Affine2 a;
        a.m[0][0] = s.x;
        a.m[1][1] = s.y;
        return a;
    }
    // Positive degrees turn counter-clockwise on screen, as a designer reads a rotation.
    static Affine2 Rotate(float degrees) {
        const float r = -degrees * Deg2Rad;  // y points down, so the screen's sense is mirrored
        const float c = std::cos(r), s = std::sin(r);
        Affine2 a;
        a.m[0] = glm::vec3(c, s, 0);
        a.m[1] = glm::vec3(-s, c, 0);
        return a;
    }
    bool IsAxisAligned() const { return m[0][1] == 0.0f && m[1][0] == 0.0f; }
};

}  // namespace Engine::Ui
