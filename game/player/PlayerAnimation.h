/*
 * Declares the component behind the ball's hit clip, podium jump and looping end tweens. The
 * animator and the root come in through setters and are held as Ref, so the play methods look them
 * up again and do nothing when one is gone.
 */
#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/core/GameState.h"

namespace Game {

class BallLocomotion;
class IBonusEndPodium;

// The ball's hit and podium animations.
class PlayerAnimation : public Engine::Component {
public:
    static constexpr const char* HitState = "Hit";
    static constexpr const char* BonusPlatformState = "BonusPlatform";

    void SetAnimator(Engine::Animator* animator) { myAnimator = animator; }
    void SetAnimationRoot(Engine::Transform* root) { animationRoot = root; }
    // Defined in the source file, where BallLocomotion is a complete type.
    void SetBallLocomotion(BallLocomotion* locomotion);
    Engine::Transform* AnimationRoot() const { return animationRoot.Get(); }

    void PlayHitAnimation();
    void PlayBonusPlatformAnimation(IBonusEndPodium* bonusEndPodium);
    void PlayBonusEndAnimation();
    void IdleAnimation(VantorCore::GameState) {}

    // The podium jump is not counted, so it does not hold back PlayBonusEndAnimation.
    bool IdleTweensActive() const { return idleJumpTween.IsActive() || idleRotateTween.IsActive(); }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Engine::Ref<Engine::Animator> myAnimator;
    Engine::Ref<Engine::Transform> animationRoot;
    Engine::Ref<BallLocomotion> ballLocomotion;
    Engine::Tween idleJumpTween;
    Engine::Tween idleRotateTween;
    Engine::Tween podiumJumpTween;
    // Local position of the root as Awake found it.
    Engine::Vec3 restPosition{0.0f};
    Engine::Subscriptions lifetimeLinks;
};

}  // namespace Game
