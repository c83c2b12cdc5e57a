#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

// A ball. Its world radius is the radius times the largest absolute component of the lossy scale.
class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float r) : radius(std::max(0.0f, r)) {}

    float Radius() const { return radius; }
    void SetRadius(float r) {
        ChangingShape();
        radius = std::max(0.0f, r);
        MarkChanged();
    }
    detail::WorldShape BuildShapeAt(const Mat4& localToWorld) const override;
    float LocalReach() const override;

private:
    float radius = 0.5f;
};

}  // namespace Engine
