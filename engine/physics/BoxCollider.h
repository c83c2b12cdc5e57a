#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// An oriented box; its world size is the size times the absolute lossy scale, per axis.
class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(const Vec3& s) : size(glm::abs(s)) {}

    const Vec3& Size() const { return size; }
    void SetSize(const Vec3& s) {
        ChangingShape();
        size = glm::abs(s);
        MarkChanged();
    }
    detail::WorldShape BuildShapeAt(const Mat4& localToWorld) const override;
    float LocalReach() const override;

private:
    Vec3 size{1.0f};
};

}  // namespace Engine
