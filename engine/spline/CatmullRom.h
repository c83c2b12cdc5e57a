#pragma once

#include "engine/math/Math.h"

namespace Engine {

// One centripetal Catmull-Rom segment (alpha 0.5) from p1 to p2, written as a cubic in u in [0, 1]:
// P(u) = ((a u + b) u + c) u + d. Centripetal knots keep the curve from looping or forming cusps where
// control points crowd together, which uniform knots do on tight road bends.
struct CubicSegment {
    Vec3 a{0.0f}, b{0.0f}, c{0.0f}, d{0.0f};

    static CubicSegment CentripetalCatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3);

    Vec3 Position(float u) const { return ((a * u + b) * u + c) * u + d; }
    Vec3 Derivative(float u) const { return (3.0f * a * u + 2.0f * b) * u + c; }
};

}  // namespace Engine
