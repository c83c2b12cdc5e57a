#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace Game {

// Turns a transform about one of its own axes at a steady rate.
class Rotator : public Engine::Component {
public:
    Engine::Vec3 axis{0.0f, 1.0f, 0.0f};
    Engine::Ref<Engine::Transform> targetTransform;
    float rotateAngle = 120.0f;  // degrees per second
    bool fixedUpdate = false;

    void ReverseAxis() { axis = -axis; }

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Turn(float dt);

    // The last turn made: a steady rate at a steady frame time asks for the same turn each frame,
    // and working it out again (a sine and a cosine) would give the same quaternion.
    bool turnKnown = false;
    Engine::Vec3 turnAxis{0.0f};
    float turnDegrees = 0.0f;
    Engine::Quat turn{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Game
