/*
 * Grows a label's scale and then brings it back, with the end of the growing tween, whether
 * finished or killed, starting the return.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/tween/Tween.h"
#include "game/player/ILevelTextHolder.h"

namespace Game {

// Pulses the ball's number label when the level rises: up by 0.2 in 0.1 s, back in 0.1 s.
class LevelTextHolder : public Engine::Component, public ILevelTextHolder {
public:
    // Added to each axis, not multiplied: a rest scale of 2.0 peaks at 2.2.
    static constexpr float PulseGrowth = 0.2f;
    static constexpr float PulseDuration = 0.1f;

    void PlayCollectAnimation() override;

    const Engine::Vec3& InitialScale() const { return initialScale; }
    bool IsPulsing() const { return impulseTween.IsActive() || recoveryTween.IsActive(); }

    Engine::Ref<Engine::Transform> holderTransform;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void StartRecovery();

    // Taken once in Awake, so overlapping pulses don't build up.
    Engine::Vec3 initialScale{1.0f};
    Engine::Tween impulseTween;
    Engine::Tween recoveryTween;
    // True only inside OnDisable, where it makes StartRecovery return early.
    bool tearingDown = false;
};

}  // namespace Game
