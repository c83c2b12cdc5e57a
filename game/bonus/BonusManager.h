#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Gradient.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplinePositioner.h"
#include "engine/tween/Tween.h"

namespace Game {

class BonusEnd;
class BonusHighScore;
class BonusRoad;
class BonusWallBase;

// The bonus section at the end of a level's road: it lays out the numbered walls on its own spline
// when the level starts, moves the ball onto that spline when the road ends, pays for every wall the
// ball breaks, and ends the run at the first wall the ball cannot break or at the end, keeping the
// record in the save and handing over to the level's win.
class BonusManager : public Engine::Component {
public:
    // Authored references.
    Engine::Ref<Engine::SplineComputer> splineComputer;
    Engine::Ref<Engine::SplinePositioner> splinePositioner;
    Engine::Ref<BonusHighScore> highScoreObject;
    Engine::Ref<Game::BonusEnd> bonusEnd;
    std::string roadBlueprint;
    std::string bonusWallDefaultBlueprint;
    std::string bonusWallAlternativeBlueprint;
    Engine::Gradient finishGradient;
    float distanceBetweenObjects = 10.0f;
    float startOffset = 10.0f;

    // Values (remote, read at start).
    bool isDefaultBonus = true;
    float playerSpeed = 16.0f;
    float playerAdditionalSpeed = 20.0f;
    int maxWallCount = 30;
    int moneyPerWallAmount = 10;
    int moneyParticleCount = 10;
    int alternativeBonusSuccessWallAmount = 10;
    float alternativeBonusPerkAmount = 10.0f;
    int alternativeBonusPodiumReward = 1000;
    int alternativeBonusWallIncreaseAmount = 3;
    float podiumAdditionalDistance = 20.0f;

    std::vector<Engine::Ref<BonusWallBase>> bonusWallList;
    // The coloured road under each wall, by the wall's index: it moves when its wall does.
    std::vector<Engine::Ref<BonusRoad>> wallRoadList;
    int bonusStartCount = 2;
    int bonusCount = 0;
    int successBonusNumber = 0;
    bool highScoreSetted = false;
    int finishPowerValue = 0;
    int passedWallCount = 0;
    bool isBallPowerEnd = false;
    bool isComputerChange = false;
    Engine::Ref<BonusRoad> bonusEndRoadHolder;

    Engine::Event<> OnUpdate;

    int MaxWallCount() const { return maxWallCount; }
    int PlayerLevelNumber() const { return playerLevelNumber; }
    int DecreasePerWallAmount() const { return decreasePerWallAmount; }
    const Engine::Gradient& FinishGradient() const { return finishGradient; }
    bool IsEndHandled() const { return endHandled; }
    bool IsRunOver() const { return runOver; }

    void Construct(Engine::SplinePositioner& constructPositioner);
    void FireOnWallInteraction(BonusWallBase& wall, bool isPlayerSuccess);
    void FireOnBonusEndInteraction(Game::BonusEnd& end);
    void ChangeSplineToBonusSpline(double percent);
    void SetDecreaseValue();
    bool BallPowerCheck() const;
    void BonusEnd();
    void CallOffer();
    void SetUpgradeValues();

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void ReadRemoteValues();
    void BuildDefaultWalls();
    void BuildAlternativeWalls();
    BonusWallBase* AddWall(const std::string& blueprint, float distance, int number,
                           const Engine::Color& color, bool powered, bool first);
    BonusRoad* AddRoad(float distance, const Engine::Color& color, float scale);
    // A wall and the road under it.
    void AddWallOnRoad(const std::string& blueprint, float distance, int number, const Engine::Color& color,
                       bool powered, bool first);
    void SetBonusEndObjects(bool isExtra);
    int SetHighScoreObject();
    void InstantiateExtraWallsForDefaultBonus();
    void RecordDefault(BonusWallBase* wall);
    void RecordAlternativeFailure(BonusWallBase& wall);
    void EndRun();
    void PayWall(BonusWallBase& wall, bool withCoins);
    void EndPowerPhase();
    void TrySubscribeFollower();
    void EnsureSplineLength(double metres);
    int NextNumber();
    bool CanAddWall() const;

    int playerLevelNumber = 0;
    int decreasePerWallAmount = 1;
    bool endHandled = false;
    bool runOver = false;
    bool started = false;
    Engine::ScopedConnection followerLink;
    Engine::ScopedConnection powerLink;
    // The walls' hit events call back into this manager: the links end with it.
    std::vector<Engine::ScopedConnection> wallLinks;
    Engine::Tween powerTween;
};

}  // namespace Game
