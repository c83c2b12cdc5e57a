#pragma once

#include "engine/math/Math.h"

namespace Engine {

// A point on a spline with its frame: forward along the curve, up as the road's normal and right
// completing the basis (right = up x forward, so +X for a road running along +Z).
struct SplineSample {
    Vec3 position{0.0f};
    Vec3 forward{0.0f, 0.0f, 1.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    Vec3 right{1.0f, 0.0f, 0.0f};
    double percent = 0.0;  // 0..1 by distance along the spline
    float size = 1.0f;

    Quat Rotation() const { return LookRotation(forward, up); }
    // A point beside the curve: x metres to the right, y metres up, in this sample's frame.
    Vec3 Offset(const Vec2& offset) const { return position + right * offset.x + up * offset.y; }
};

}  // namespace Engine
