#pragma once

#include <string>

namespace Game {

// Speed and size tuning of a ball. Each value is read through a getter so that a derived asset can
// take some of them from remote configuration.
class BallSettings {
public:
    virtual ~BallSettings() = default;

    std::string name;
    float startScale = 0.5f;
    float minScale = 0.5f;
    float maxScale = 1.4f;
    float scaleValuePerLevel = 0.01f;
    float ballMoveSpeed = 16.0f;
    float ballTurnSpeed = 14.0f;
    float ballBonusSpeed = 20.0f;
    float ballSideSpeed = 24.0f;

    virtual float StartScale() const { return startScale; }
    virtual float MinScale() const { return minScale; }
    virtual float MaxScale() const { return maxScale; }
    virtual float ScaleValuePerLevel() const { return scaleValuePerLevel; }
    virtual float BallMoveSpeed() const { return ballMoveSpeed; }
    virtual float BallTurnSpeed() const { return ballTurnSpeed; }
    virtual float BallBonusSpeed() const { return ballBonusSpeed; }
    virtual float BallSideSpeed() const { return ballSideSpeed; }
};

// The player's ball: forward, turn and side-road speeds can be tuned remotely, the asset's values
// being the defaults.
class PlayerBallSettings : public BallSettings {
public:
    float BallMoveSpeed() const override;
    float BallTurnSpeed() const override;
    float BallSideSpeed() const override;
};

// The curves of a crash: the backward (or forward) push and the recovery to cruising speed.
class BallCrashAnimationSettings {
public:
    std::string name;
    float crashImpulseSpeed = 25.0f;
    float recoverySpeed = 14.0f;
    float crashImpulseTime = 0.3f;
    float recoveryTime = 1.0f;
    float bonusRecoveryTime = 1.0f;

    float CrashImpulseSpeed() const { return crashImpulseSpeed; }
    float RecoverySpeed() const { return recoverySpeed; }
    float CrashImpulseTime() const { return crashImpulseTime; }
    float RecoveryTime() const { return recoveryTime; }
    float BonusRecoveryTime() const { return bonusRecoveryTime; }
};

// The short hop over a bump.
class BallBumpAnimationSettings {
public:
    std::string name;
    float bumpHeightValue = 0.5f;
    float bumpDuration = 0.07f;
    float bumpRecoveryDuration = 0.07f;

    float BumpHeightValue() const { return bumpHeightValue; }
    float BumpDuration() const { return bumpDuration; }
    float BumpRecoveryDuration() const { return bumpRecoveryDuration; }
};

}  // namespace Game
