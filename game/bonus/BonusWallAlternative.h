#pragma once

#include <string>

#include "game/bonus/BonusWallBase.h"

namespace Game {

// The alternative wall: a row of numbered breakable blocks. The ball gets through when its level
// reaches the number, while its power lasts, or by spending a shield charge.
class BonusWallAlternative : public BonusWallBase {
public:
    std::string bonusCubeBlueprint;  // BonusBreakable template
    int roadWidth = 6;
    int width = 3;
    int height = 1;
    float additionalPlayerSpeed = 0.0f;     // read, not used further
    float maxAdditionalPlayerSpeed = 0.0f;  // read, not used further

    void Initialize(Game::BonusManager& bonusManager, Engine::SplineComputer& splineComputer, float distance,
                    int wallNumber, const Engine::Color& color, int wallOrder, bool isBonus, bool isFirst) override;
    void SetRemoteVariables() override;
    void SubscribePlayerDetector() override;
    void SuccessfulMigration() override;
    bool CheckSuccessMigration() override;
    void FireOnPlayerDetect(bool /*atPlayerFront*/) override {}
    void FireOnPlayerEnter(bool atPlayerFront) override;
    // Whether the ball passes this wall on power at this moment.
    bool PoweredNow() const;

    float CubeCurrentScale() const { return cubeCurrentScale; }

private:
    float cubeCurrentScale = 1.0f;
    Engine::Subscriptions blockLinks;
};

}  // namespace Game
