#include "engine/spline/CatmullRom.h"

namespace Engine {

CubicSegment CubicSegment::CentripetalCatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2,
                                                 const Vec3& p3) {
    CubicSegment s;
    constexpr float tiny = 1e-6f;
    const float dt1 = std::sqrt(glm::length(p2 - p1));
    if (dt1 < tiny) {  // coincident points: the segment is a single point
        s.d = p1;
        return s;
    }
    // A coincident neighbour would divide by zero; borrowing the middle interval keeps the tangent
    // finite and pointing along the segment.
    float dt0 = std::sqrt(glm::length(p1 - p0));
    float dt2 = std::sqrt(glm::length(p3 - p2));
    if (dt0 < tiny) dt0 = dt1;
    if (dt2 < tiny) dt2 = dt1;

    // Hermite tangents of the non-uniform parametrisation, rescaled to u in [0, 1].
    Vec3 m1 = (p1 - p0) / dt0 - (p2 - p0) / (dt0 + dt1) + (p2 - p1) / dt1;
    Vec3 m2 = (p2 - p1) / dt1 - (p3 - p1) / (dt1 + dt2) + (p3 - p2) / dt2;
    m1 *= dt1;
    m2 *= dt1;

    s.a = 2.0f * p1 - 2.0f * p2 + m1 + m2;
    s.b = -3.0f * p1 + 3.0f * p2 - 2.0f * m1 - m2;
    s.c = m1;
    s.d = p1;
    return s;
}

}  // namespace Engine
