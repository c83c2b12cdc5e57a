#pragma once

#include "engine/math/Math.h"

namespace Engine {

// The six planes of a view-projection matrix (GL clip space), for skipping renderers that cannot
// be seen: a long track has most of its objects behind the camera or past the far plane.
struct Frustum {
    Vec4 planes[6];  // xyz inward normal (unit length), w distance; inside when dot(n, p) + w >= 0

    static Frustum FromMatrix(const Mat4& viewProjection);
    bool IntersectsSphere(const Vec3& centre, float radius) const;
};

}  // namespace Engine
