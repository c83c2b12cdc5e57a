#pragma once

#include "engine/math/Math.h"

namespace Engine {

// One control point of a spline. The curve passes through every position; the other fields are
// blended linearly between neighbouring points.
struct SplinePoint {
    Vec3 position{0.0f};
    // An explicit up for the road at this point; zero means "world up, tilted to stay perpendicular
    // to the road" (no roll). Only the part perpendicular to the direction is used.
    Vec3 normal{0.0f};
    // Roll about the direction, in degrees, added after the up is found (banked curves).
    float twist = 0.0f;
    // Width or scale of the road here; samples carry it so mesh builders can widen the road.
    float size = 1.0f;

    SplinePoint() = default;
    SplinePoint(const Vec3& p)
        : position(p) {}  // NOLINT(google-explicit-constructor): lists of Vec3 read naturally
    SplinePoint(const Vec3& p, float pointSize) : position(p), size(pointSize) {}
};

}  // namespace Engine
