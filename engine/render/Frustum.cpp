#include "engine/render/Frustum.h"

namespace Engine {

Frustum Frustum::FromMatrix(const Mat4& m) {
    // Rows of the matrix combine into the planes (Gribb and Hartmann); glm stores columns.
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Frustum f;
    f.planes[0] = row3 + row0;  // left
    f.planes[1] = row3 - row0;  // right
    f.planes[2] = row3 + row1;  // bottom
    f.planes[3] = row3 - row1;  // top
    f.planes[4] = row3 + row2;  // near
    f.planes[5] = row3 - row2;  // far
    for (Vec4& p : f.planes) {
        const float len = glm::length(Vec3(p));
        if (len > 0) p /= len;
    }
    return f;
}

bool Frustum::IntersectsSphere(const Vec3& c, float radius) const {
    for (const Vec4& p : planes)
        if (glm::dot(Vec3(p), c) + p.w < -radius) return false;
    return true;
}

}  // namespace Engine
