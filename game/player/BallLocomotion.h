#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "engine/tween/Tween.h"
#include "game/core/GameState.h"
#include "game/player/BallComponent.h"
#include "game/player/BallSettings.h"
#include "game/player/IBallScaleHandler.h"
#include "game/player/InterfaceRef.h"

namespace Game {

// Rolls a ball (the player's or an enemy's) along the road through its spline follower: sets the
// follower's speed and direction each frame, spins the visible ball to match, and plays the speed
// curves of a collision (front crash, back crash, glass) and the bump hop.
class BallLocomotion : public Engine::Component, public BallComponent {
public:
    static constexpr float FullTurnDegrees = 360.0f;
    static constexpr float FallbackTurnSpeed = 15.0f;

    // Set before the ball wakes (prefab builders); the missing ones are loaded by name on first use.
    void SetBallSettings(std::shared_ptr<const BallSettings> settings) { ballSettings = std::move(settings); }
    void SetCrashSettings(std::shared_ptr<const BallCrashAnimationSettings> s) { crashSettings = std::move(s); }
    void SetBumpSettings(std::shared_ptr<const BallBumpAnimationSettings> s) { bumpSettings = std::move(s); }
    bool isPlayer = false;
    bool stayOnStart = false;
    float staySpeed = 0.0f;
    void SetTargetTransform(Engine::Transform* t) { targetTransform = t; }
    void SetBumpTransform(Engine::Transform* t) { bumpTransform = t; }
    void SetFollower(Engine::SplineFollower* follower) { splineFollower = follower; }

    void Construct() override;

    void StartMovement();
    // Enemies start when the run does.
    void StartMovement(VantorCore::GameState state);
    void StartMovement(float speed, float radius);
    void StartMovementWithLessSpeed();
    void StopMovement() { movementEnabled = false; }

    void AddAuxiliaryTurnSpeed(float multiplier) { auxiliaryTurnSpeed = turnSpeed * multiplier; }

    void SetSplineMotion(float val);
    void SetForwardSplineMotion(float speedVal);
    void SetBackwardSplineMotion(float speedVal);
    void MapTurnSpeedByMoveSpeed();
    void SetVerticalRotationValue();
    void RotateBallByRadiusAndSpeed();

    void PlayFrontCrashSequence(bool dontRecover);
    void PlayBackCrashAnimation();
    void PlayBumpAnimation();
    void PlayGlassAnimation();

    const BallSettings& GetBallSettings();
    float PositiveSpeed() { return GetBallSettings().BallMoveSpeed(); }
    float MoveSpeed() const { return moveSpeed; }
    // During a crash the curve owns the speed; what is set then is where the recovery ends.
    void SetMoveSpeed(float speed) {
        moveSpeed = speed;
        if (IsCrashing()) speedAtCrash = speed;
    }
    float SpeedAtCrash() const { return speedAtCrash; }
    float TurnSpeed() const { return turnSpeed; }
    float VirtualMoveSpeed() const { return virtualMoveSpeed; }
    float VerticalRotationValue() const { return mVerticalRotationValue; }
    float HorizontalRotationValue() const { return mHorizontalRotationValue; }
    float Radius() const { return mRadius; }
    bool MovementEnabled() const { return movementEnabled; }
    Engine::Transform* TargetTransform() const { return targetTransform.Get(); }
    Engine::SplineFollower* Follower() const { return splineFollower.Get(); }
    bool IsCrashing() const { return crashTween.IsActive() || recoveryTween.IsActive(); }

    Engine::Event<> OnCrashStarted;
    Engine::Event<> OnCrashComplete;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ApplyCurveValue(float v);
    void StartRecovery();
    void KillTweens();

    std::shared_ptr<const BallSettings> ballSettings;
    std::shared_ptr<const BallCrashAnimationSettings> crashSettings;
    std::shared_ptr<const BallBumpAnimationSettings> bumpSettings;
    Engine::Ref<Engine::Transform> targetTransform;
    Engine::Ref<Engine::Transform> bumpTransform;
    Engine::Ref<Engine::SplineFollower> splineFollower;
    InterfaceRef<IBallScaleHandler> scaleHandler;

    float turnSpeed = 0.0f;
    float moveSpeed = 0.0f;
    bool movementEnabled = false;
    float mRadius = 0.0f;
    float mVerticalRotationValue = 0.0f;
    float mHorizontalRotationValue = 0.0f;
    float targetedMoveSpeed = 0.0f;
    float virtualMoveSpeed = 0.0f;
    float auxiliaryTurnSpeed = 0.0f;
    float speedAtCrash = 0.0f;
    bool tearingDown = false;  // set while disabled or destroyed: callbacks start no new tweens

    Engine::Tween crashTween;
    Engine::Tween recoveryTween;
    Engine::Tween bumpTween;
    Engine::Tween bumpRecoveryTween;
    Engine::Tween glassRecoveryTween;
};

}  // namespace Game
