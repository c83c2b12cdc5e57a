#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A cylinder with hemispherical ends along one local axis (0 = X, 1 = Y, 2 = Z). The height counts
// the ends; a height below twice the radius makes it a ball. The radius scales with the larger of the
// two other axes' scales, the height with the axis's own.
class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float r, float h, int axis = 1) : radius(std::max(0.0f, r)), height(std::max(0.0f, h)) {
        SetDirection(axis);
    }

    float Radius() const { return radius; }
    void SetRadius(float r) {
        ChangingShape();
        radius = std::max(0.0f, r);
        MarkChanged();
    }
    float Height() const { return height; }
    void SetHeight(float h) {
        ChangingShape();
        height = std::max(0.0f, h);
        MarkChanged();
    }
    int Direction() const { return direction; }
    void SetDirection(int axis) {
        ChangingShape();
        direction = axis >= 0 && axis <= 2 ? axis : 1;  // anything else falls back to Y
        MarkChanged();
    }
    detail::WorldShape BuildShapeAt(const Mat4& localToWorld) const override;
    float LocalReach() const override;

private:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace Engine
