#pragma once

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/Tween.h"
#include "game/player/BallComponent.h"
#include "game/player/IBallScaleHandler.h"

namespace Game {

// A ball's size shows its number level: the visible ball, its colliders and its number label follow
// the level's place in the current level's player-level range. It also runs the free ("unbound")
// scale tween that shrinks a dying ball to nothing. Serves the player's ball and the enemy balls.
class BallScaleHandler : public Engine::Component, public IBallScaleHandler, public BallComponent {
public:
    // The label sits this far above the ball: 2 x amount + 0.75.
    static constexpr float LabelHeightPerAmount = 2.0f;
    static constexpr float LabelHeightOffset = 0.75f;

    // Set by the ball's template.
    Engine::Ref<Engine::SphereCollider> collider;          // the ball's main collider
    Engine::Ref<Engine::Transform> levelTextHolder;        // the number label; may be absent
    Engine::Ref<Engine::Transform> targetTransform;        // the visible ball that is scaled
    std::vector<Engine::Ref<Engine::SphereCollider>> extraSphereColliders;

    void Construct() override { isConstructed = true; }

    int NumberLevel() const override { return numberLevel; }
    void SetNumberLevel(int level) override;
    float CurrentScaleAmount() const override { return currentScaleAmount; }
    float CurrentRadius() const override { return currentRadius; }
    const Engine::Vec3& CurrentScale() const { return currentScale; }

    // The current level's bounds (0 when no level is loaded); setting them changes the fall-back
    // range used for a bound of 0.
    float MinLevel() const;
    float MaxLevel() const;
    void SetMinLevel(float value) { minLevel = value; }
    void SetMaxLevel(float value) { maxLevel = value; }

    void UseMappedValue();
    void SetScale(float amount);
    void SetLevelTextPositionByScaleValue() override;
    // Replaces a running unbound tween (killing it, which runs its own end action).
    void SetUnboundScaleByTime(float targetScale, float duration, std::function<void()> killMethod) override;
    bool IsUnboundScaleRunning() const { return unboundScaleTween.IsActive(); }

protected:
    void Start() override;
    void OnDisable() override;

private:
    void ApplyToBallAndMainCollider(float amount);

    int numberLevel = 0;
    float currentScaleAmount = 0.5f;
    Engine::Vec3 currentScale{0.0f};  // exposed, never changed
    float currentRadius = 0.0f;       // exposed, never changed
    float minLevel = 10.0f;
    float maxLevel = 100.0f;
    Engine::Tween unboundScaleTween;
};

}  // namespace Game
