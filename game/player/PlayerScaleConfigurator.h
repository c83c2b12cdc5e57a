#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace Game {

// Shrinks the ball's model a step on a failed eat, down to a floor.
class PlayerScaleConfigurator : public Engine::Component {
public:
    static constexpr float ShrinkDivisor = 1.2f;
    static constexpr float ShrinkDuration = 0.3f;

    // Set by the template. maxScaleValue is kept for the template's sake; nothing reads it.
    float maxScaleValue = 1.0f;
    float minScaleValue = 0.5f;
    Engine::Ref<Engine::Transform> targetModel;

    void OnEatFail();

    const Engine::Vec3& CurrentScale() const { return currentScale; }
    bool IsShrinking() const { return scaleTween.IsActive(); }

protected:
    void Start() override;
    void OnDisable() override;

private:
    Engine::Vec3 currentScale{0.0f};
    Engine::Tween scaleTween;
};

}  // namespace Game
