#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/render/WorldLabel.h"
#include "game/bonus/BonusWallBase.h"

namespace Game {

class BonusCube;

// The default wall: "Lv " and its number (the first reads "FINISH") over one solid block, with a
// hidden grid of physics blocks in its place that the ball blows apart when it breaks through.
class BonusWallDefault : public BonusWallBase {
public:
    std::string bonusCubeBlueprint;  // BonusCube template
    Engine::Ref<Engine::WorldLabel> multiplierText;
    float explosionForce = 12.0f;
    int roadWidth = 6;
    int width = 3;
    int height = 3;
    float additionalPlayerSpeed = 0.0f;
    float maxAdditionalPlayerSpeed = 0.0f;

    void Initialize(Game::BonusManager& bonusManager, Engine::SplineComputer& splineComputer, float distance,
                    int wallNumber, const Engine::Color& color, int wallOrder, bool isBonus, bool isFirst) override;
    void SetRemoteVariables() override;
    void SetDistance(float distance) override;
    void SetPlaceHolderObject(const Engine::Color& color) override;
    void SuccessfulMigration() override;
    void FailedMigration() override;
    void JobDone() override;
    void FireOnPlayerDetect(bool atPlayerFront) override;

    // The local position of grid slot (column c from 1, row r from 0).
    Engine::Vec3 SlotPosition(int c, int r) const;
    float CubeCurrentScale() const { return cubeCurrentScale; }
    Engine::GameObject* PlaceHolder() const { return placeHolder.Get(); }

private:
    float cubeCurrentScale = 1.0f;
    Engine::Ref<Engine::GameObject> placeHolder;
    std::vector<Engine::Ref<BonusCube>> grid;  // in slot order, for repositioning
};

}  // namespace Game
