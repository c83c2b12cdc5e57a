#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Curve.h"

namespace Game {

// Plays three keyed curves on a transform's local scale, each axis looping over its own curve.
class Scaler : public Engine::Component {
public:
    enum class UpdateType { PerFrame = 0, PerPhysicsStep = 1 };

    Engine::Ref<Engine::Transform> targetTransform;
    Engine::Curve curveX = Engine::Curve::Constant(0.0f, 1.0f, 1.0f);
    Engine::Curve curveY = Engine::Curve::Constant(0.0f, 1.0f, 1.0f);
    Engine::Curve curveZ = Engine::Curve::Constant(0.0f, 1.0f, 1.0f);
    UpdateType updateType = UpdateType::PerFrame;

    Engine::Vec3 Timers() const { return {tx, ty, tz}; }

protected:
    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Step(float dt);

    float lengthX = 0.0f, lengthY = 0.0f, lengthZ = 0.0f;
    float tx = 0.0f, ty = 0.0f, tz = 0.0f;
};

}  // namespace Game

namespace VantorCore {
// The framework carries the same component under its own name.
using Scaler = Game::Scaler;
}  // namespace VantorCore
