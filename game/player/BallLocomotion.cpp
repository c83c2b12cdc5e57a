#include "game/player/BallLocomotion.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameStateHandler.h"
#include "game/player/BallSettingsAssets.h"

namespace Game {

void BallLocomotion::Awake() {
    tearingDown = false;
    scaleHandler = GetComponent<IBallScaleHandler>();
    moveSpeed = GetBallSettings().BallMoveSpeed();
    turnSpeed = GetBallSettings().BallTurnSpeed();
    targetedMoveSpeed = moveSpeed;
    if (!crashSettings) crashSettings = BallSettingsAssets::CrashSettingsOrDefault(BallSettingsAssets::DefaultBallCrashSettings);
    if (!bumpSettings)
        bumpSettings = BallSettingsAssets::BumpSettingsOrDefault(BallSettingsAssets::DefaultBallBumpAnimationSettings);
    if (!splineFollower) splineFollower = GetComponentInParent<Engine::SplineFollower>(true);
}

const BallSettings& BallLocomotion::GetBallSettings() {
    if (!ballSettings) {
        ballSettings = BallSettingsAssets::BallSettingsOrDefault(
            isPlayer ? BallSettingsAssets::DefaultBallSettings : BallSettingsAssets::EnemyBallSettings, isPlayer);
    }
    return *ballSettings;
}

void BallLocomotion::Construct() {
    moveSpeed = GetBallSettings().BallMoveSpeed();
    turnSpeed = GetBallSettings().BallTurnSpeed();
    virtualMoveSpeed = moveSpeed;
    isConstructed = true;
    IBallScaleHandler* scale = scaleHandler.Get();
    mRadius = scale ? scale->CurrentRadius() : 0.0f;
}

void BallLocomotion::StartMovement() {
    if (turnSpeed <= 0.0f) turnSpeed = FallbackTurnSpeed;
    if (auto* f = splineFollower.Get()) {
        f->followSpeed = moveSpeed;
        f->follow = true;
    }
    mRadius = 1.0f;
    movementEnabled = true;
    moveSpeed = targetedMoveSpeed;
}

void BallLocomotion::StartMovement(VantorCore::GameState state) {
    if (state != VantorCore::GameState::InGame) return;
    if (stayOnStart)
        StartMovementWithLessSpeed();
    else
        StartMovement();
}

void BallLocomotion::StartMovementWithLessSpeed() {
    moveSpeed = staySpeed;
    if (auto* f = splineFollower.Get()) {
        f->followSpeed = staySpeed;
        f->follow = true;
    }
    mRadius = 1.0f;
    movementEnabled = true;
}

void BallLocomotion::StartMovement(float speed, float radius) {
    moveSpeed = speed;
    mRadius = radius;
    movementEnabled = true;
}

void BallLocomotion::Update() {
    Engine::SplineFollower* follower = splineFollower.Get();
    VantorCore::GameStateHandler* state = VantorCore::GameStateHandler::Instance();
    if (state && state->CurrentState() == VantorCore::GameState::Paused) {
        if (follower) follower->followSpeed = 0.0f;
    } else {
        if (!movementEnabled) return;
        if (follower) follower->followSpeed = moveSpeed;
    }
    RotateBallByRadiusAndSpeed();
}

void BallLocomotion::SetVerticalRotationValue() {
    // Before the first start the radius is 0 and the rate has no finite value; the ball stands still.
    if (!(mRadius > 0.0f)) {
        mVerticalRotationValue = 0.0f;
        return;
    }
    const float rate = turnSpeed / (2.0f * Engine::Pi * mRadius) * FullTurnDegrees;
    mVerticalRotationValue = std::isfinite(rate) ? rate : 0.0f;
}

void BallLocomotion::RotateBallByRadiusAndSpeed() {
    SetVerticalRotationValue();
    if (!(mRadius > 0.0f)) return;
    Engine::Transform* target = targetTransform.Get();
    if (!target) return;
    target->Rotate(Engine::Vec3(1.0f, 0.0f, 0.0f), mVerticalRotationValue * Engine::Time::DeltaTime(),
                   Engine::Space::Self);
}

void BallLocomotion::MapTurnSpeedByMoveSpeed() {
    const float m = GetBallSettings().BallMoveSpeed();
    const float t = GetBallSettings().BallTurnSpeed();
    // An unclamped map of [-M, M] onto [-T, T]: the spin follows the speed and reverses with it.
    turnSpeed = auxiliaryTurnSpeed + (m != 0.0f ? virtualMoveSpeed * t / m : 0.0f);
}

void BallLocomotion::SetBackwardSplineMotion(float speedVal) {
    Engine::SplineFollower* f = splineFollower.Get();
    if (f && speedVal < 0.0f && f->direction != Engine::SplineDirection::Backward)
        f->direction = Engine::SplineDirection::Backward;
}

void BallLocomotion::SetForwardSplineMotion(float speedVal) {
    Engine::SplineFollower* f = splineFollower.Get();
    if (f && speedVal > 0.0f && f->direction != Engine::SplineDirection::Forward)
        f->direction = Engine::SplineDirection::Forward;
}

void BallLocomotion::SetSplineMotion(float val) {
    virtualMoveSpeed = val;
    MapTurnSpeedByMoveSpeed();
    SetBackwardSplineMotion(val);
    SetForwardSplineMotion(val);
}

void BallLocomotion::ApplyCurveValue(float v) {
    moveSpeed = std::fabs(v);
    SetSplineMotion(v);
}

void BallLocomotion::PlayFrontCrashSequence(bool dontRecover) {
    if (tearingDown) return;
    // A crash during a crash keeps the speed the ball had before the first one.
    if (!IsCrashing()) speedAtCrash = moveSpeed;
    crashTween.Kill();
    recoveryTween.Kill();
    OnCrashStarted.Invoke();
    if (tearingDown) return;  // a listener may have switched the ball off
    const float impulse = crashSettings->CrashImpulseSpeed();
    const float duration = dontRecover ? crashSettings->BonusRecoveryTime() : crashSettings->CrashImpulseTime();
    crashTween = Engine::Tweens::DoFloat(-0.25f * impulse, -impulse, duration, [this](float v) { ApplyCurveValue(v); })
                     .SetLink(this)
                     .OnComplete([this, dontRecover] {
                         if (tearingDown) return;
                         if (dontRecover) {
                             // The ball stays where the push left it (bonus walls, podium).
                             movementEnabled = false;
                             if (auto* f = splineFollower.Get()) {
                                 f->followSpeed = 0.0f;
                                 f->follow = false;
                             }
                             return;
                         }
                         StartRecovery();
                     });
}

void BallLocomotion::PlayBackCrashAnimation() {
    if (tearingDown) return;
    // A crash during a crash keeps the speed the ball had before the first one.
    if (!IsCrashing()) speedAtCrash = moveSpeed;
    crashTween.Kill();
    recoveryTween.Kill();
    OnCrashStarted.Invoke();
    if (tearingDown) return;
    const float impulse = crashSettings->CrashImpulseSpeed();
    crashTween = Engine::Tweens::DoFloat(0.0f, impulse, crashSettings->CrashImpulseTime(),
                                         [this](float v) { ApplyCurveValue(v); })
                     .SetLink(this)
                     .OnComplete([this] {
                         if (!tearingDown) StartRecovery();
                     });
}

void BallLocomotion::StartRecovery() {
    recoveryTween.Kill();
    OnCrashComplete.Invoke();
    if (tearingDown) return;
    // The ball turns forward at once and eases back to the speed it was cruising at: a side road's
    // or a booster's speed outlives the crash. The target is read as the curve runs, so a speed
    // handed to the ball meanwhile (a road transition, a booster ending) is where it settles.
    ApplyCurveValue(moveSpeed);
    const float from = moveSpeed;
    recoveryTween = Engine::Tweens::DoFloat(0.0f, 1.0f, crashSettings->RecoveryTime(), [this, from](float t) {
                        ApplyCurveValue(from + (speedAtCrash - from) * t);
                    }).SetLink(this);
}

void BallLocomotion::PlayBumpAnimation() {
    if (tearingDown) return;
    Engine::Transform* bump = bumpTransform.Get();
    if (!bump) return;
    bumpTween.Kill(false);  // its kill callback starts a recovery towards the first rest height...
    bumpRecoveryTween.Kill(true);  // ...which completing snaps back to
    const float restY = bump->LocalPosition().y;
    bumpTween = Engine::Tweens::DoLocalMoveY(*bump, restY + bumpSettings->BumpHeightValue(), bumpSettings->BumpDuration())
                    .OnKill([this, restY] {
                        Engine::Transform* t = bumpTransform.Get();
                        if (tearingDown || !t || t->GetGameObject().IsDestroying()) return;
                        bumpRecoveryTween =
                            Engine::Tweens::DoLocalMoveY(*t, restY, bumpSettings->BumpRecoveryDuration());
                    });
}

void BallLocomotion::PlayGlassAnimation() {
    if (tearingDown) return;
    glassRecoveryTween.Kill(true);
    const float m = PositiveSpeed();
    moveSpeed = m * 0.25f;
    SetSplineMotion(moveSpeed);
    glassRecoveryTween = Engine::Tweens::DoFloat(0.0f, m, 0.02f, [this](float v) { ApplyCurveValue(v); })
                             .SetDelay(0.02f)
                             .SetLink(this);
}

void BallLocomotion::KillTweens() {
    tearingDown = true;
    crashTween.Kill();
    recoveryTween.Kill();
    bumpTween.Kill();
    bumpRecoveryTween.Kill();
    glassRecoveryTween.Kill();
}

void BallLocomotion::OnDisable() {
    KillTweens();
    // A ball switched on again rolls on; only new callbacks during the switch-off are refused.
    tearingDown = false;
}

void BallLocomotion::OnDestroy() { KillTweens(); }

}  // namespace Game
