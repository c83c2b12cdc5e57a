/*
 * Builds the bonus section, takes the ball through it and records the result. Start reads the
 * remote values and lays out walls, roads and the end; the follower's end event then moves the
 * ball onto the bonus spline. Wall hits arrive in FireOnWallInteraction and the finish in
 * FireOnBonusEndInteraction, and whichever stops the run first sets runOver, so the level is ended
 * by one of them. Distances come from a wall's index in bonusWallList, while bonusCount holds the
 * last wall's number, so both must advance together.
 */
#include "game/bonus/BonusManager.h"

#include <algorithm>

#include "engine/core/Prefabs.h"
#include "engine/tween/Tweens.h"
#include "game/bonus/BonusEnd.h"
#include "game/bonus/BonusHighScore.h"
#include "game/bonus/BonusNumbering.h"
#include "game/bonus/BonusRoad.h"
#include "game/bonus/BonusSave.h"
#include "game/bonus/BonusWallBase.h"
#include "game/bonus/IBonusFinishedOffer.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/GameStateHandler.h"
#include "game/core/Singleton.h"
#include "game/economy/ScoreManager.h"
#include "game/economy/UpgradeValues.h"
#include "game/level/IPopupManager.h"
#include "game/level/Level.h"
#include "game/level/ServiceLookup.h"
#include "game/player/PlayerManager.h"
#include "game/presentation/camera/CameraManager.h"
#include "game/presentation/effects/CoinSpawner.h"
#include "game/remote/DefaultValueKeys.h"
#include "game/remote/PublisherExtension.h"
#include "game/remote/RemoteKeys.h"

namespace Game {

using BonusNumbering::MaxWallsPerSection;

namespace {
// Limits the top only. A zero or negative count passes through, and the first build loop then adds
// no walls.
int ClampWallCount(int count) {
    return std::min(count, MaxWallsPerSection);
}
}  // namespace

void BonusManager::Construct(Engine::SplinePositioner& constructPositioner) {
    Engine::SplinePositioner* own = splinePositioner.Get();
    if (!own) return;
    // The spline is set before the position, which is copied in the source's own mode so that
    // metres are not taken for a fraction.
    own->SetSpline(constructPositioner.GetSpline());
    if (constructPositioner.GetMode() == Engine::SplinePositioner::Mode::Distance)
        own->SetDistance(constructPositioner.GetDistance());
    else
        own->SetPercent(constructPositioner.GetPercent());
}

void BonusManager::ReadRemoteValues() {
    using PE = PublisherExtension;
    using RK = RemoteKeys;
    using DV = DefaultValueKeys;
    // The variant is read first because it decides which keys fill the shared fields. The fields
    // named alternative are read only in the other branch and otherwise keep their initial values.
    isDefaultBonus = PE::GetRemoteBool(RK::BonusTypeSwitch, DV::BonusTypeSwitch);
    playerSpeed = PE::GetRemoteFloat(RK::PlayerStartMoveSpeed, 16.0f);
    if (isDefaultBonus) {
        playerAdditionalSpeed =
            PE::GetRemoteFloat(RK::BonusPlayerAdditionalSpeed, DV::BonusPlayerAdditionalSpeed);
        maxWallCount = PE::GetRemoteInt(RK::BonusStartMaxWallCount, DV::BonusStartMaxWallCount);
        distanceBetweenObjects =
            PE::GetRemoteFloat(RK::BonusDistanceBetweenObjects, DV::BonusDistanceBetweenObjects);
        moneyParticleCount = PE::GetRemoteInt(RK::BonusMoneyParticleCount, DV::BonusMoneyParticleCount);
        moneyPerWallAmount = PE::GetRemoteInt(RK::BonusMoneyPerWallAmount, DV::BonusMoneyPerWallAmount);
        podiumAdditionalDistance = 0.0f;
    } else {
        playerAdditionalSpeed = PE::GetRemoteFloat(RK::AlternativeBonusPlayerAdditionalSpeed,
                                                   DV::AlternativeBonusPlayerAdditionalSpeed);
        maxWallCount =
            PE::GetRemoteInt(RK::AlternativeBonusStartMaxWallCount, DV::AlternativeBonusStartMaxWallCount);
        distanceBetweenObjects = PE::GetRemoteFloat(RK::AlternativeBonusDistanceBetweenObjects,
                                                    DV::AlternativeBonusDistanceBetweenObjects);
        moneyParticleCount =
            PE::GetRemoteInt(RK::AlternativeBonusMoneyParticleCount, DV::AlternativeBonusMoneyParticleCount);
        moneyPerWallAmount =
            PE::GetRemoteInt(RK::AlternativeBonusMoneyPerWallAmount, DV::AlternativeBonusMoneyPerWallAmount);
        alternativeBonusSuccessWallAmount = PE::GetRemoteInt(RK::AlternativeBonusSuccessWallMultiplierAmount,
                                                             DV::AlternativeBonusSuccessWallMultiplierAmount);
        alternativeBonusPerkAmount =
            PE::GetRemoteFloat(RK::AlternativeBonusFinishPerkValue, DV::AlternativeBonusFinishPerkValue);
        alternativeBonusPodiumReward =
            PE::GetRemoteInt(RK::AlternativeBonusPodiumReward, DV::AlternativeBonusPodiumReward);
        alternativeBonusWallIncreaseAmount =
            PE::GetRemoteInt(RK::AlternativeBonusWallIncreaseAmount, DV::AlternativeBonusWallIncreaseAmount);
        // Completed sections lengthen the next one: a base of 10 with 3 completed sections and 2
        // walls for each gives 16. The saturating arithmetic keeps huge values from wrapping to a
        // negative count, and the cap is applied afterwards.
        maxWallCount = Engine::SatAdd(maxWallCount, Engine::SatMul(BonusSave::LevelEndCompleteCount(),
                                                                   alternativeBonusSuccessWallAmount));
    }
    // Walls are spaced along a real spline: a spacing that is not a positive finite number would
    // pile every wall onto the start.
    if (!(distanceBetweenObjects > 0.0f) || !std::isfinite(distanceBetweenObjects))
        distanceBetweenObjects = DV::BonusDistanceBetweenObjects;
    maxWallCount = ClampWallCount(maxWallCount);
}

void BonusManager::Start() {
    started = true;
    ReadRemoteValues();
    finishPowerValue = UpgradeValues::CurrentPowerValue;
    powerLink.Disconnect();
    powerLink = UpgradeValues::OnPowerValueChangedAction.Connect([this] { SetUpgradeValues(); });
    // The first wall stands one spacing from the start: with a spacing of 10 the walls are at 10,
    // 20, 30 and so on.
    startOffset = distanceBetweenObjects;

    bonusWallList.clear();
    wallRoadList.clear();
    wallLinks.clear();
    bonusCount = 0;
    if (isDefaultBonus)
        BuildDefaultWalls();
    else
        BuildAlternativeWalls();
    // The end follows the walls because its distance depends on how many there are. In the default
    // variant this call adds further walls too.
    SetBonusEndObjects(false);
    TrySubscribeFollower();
}

void BonusManager::Update() {
    // The player or its follower may not exist yet when Start runs, so the subscription is retried
    // on each update until it holds.
    if (!followerLink.Connected()) TrySubscribeFollower();
    OnUpdate.Invoke();
}

void BonusManager::OnDisable() {
    followerLink.Disconnect();
    powerLink.Disconnect();
    // A tween left running would go on changing the ball's speed after the section is disabled.
    powerTween.Kill();
}

void BonusManager::TrySubscribeFollower() {
    PlayerManager* player = PlayerManager::Instance();
    Engine::SplineFollower* follower = player ? player->Follower() : nullptr;
    if (!follower) return;
    followerLink.Disconnect();
    followerLink =
        follower->OnEndReached.Connect([this](double percent) { ChangeSplineToBonusSpline(percent); });
}

void BonusManager::SetUpgradeValues() {
    finishPowerValue = UpgradeValues::CurrentPowerValue;
}

// With a power of 3 this holds at 0, 1 and 2 passed walls and fails at 3. EndPowerPhase also
// switches it off through isBallPowerEnd.
bool BonusManager::BallPowerCheck() const {
    return !isBallPowerEnd && finishPowerValue != 0 && passedWallCount < finishPowerValue;
}

// ---- layout ----

void BonusManager::EnsureSplineLength(double metres) {
    // Stretches the spline when it is too short by moving its last point; it never shortens it.
    Engine::SplineComputer* s = splineComputer.Get();
    if (!s || s->Length() >= metres) return;
    std::vector<Engine::SplinePoint> points = s->GetPoints();
    if (points.size() < 2) return;
    const Engine::Vec3 a = points[points.size() - 2].position;
    Engine::Vec3& b = points.back().position;
    // Two coinciding points give no direction to normalise, so the stretch then goes along
    // positive z.
    const Engine::Vec3 dir = glm::length(b - a) > 1e-6f ? glm::normalize(b - a) : Engine::Vec3(0, 0, 1);
    // The last point moves by the missing length plus one spacing: a spline of 80 asked for 100
    // with a spacing of 10 has its end moved by 30.
    b += dir * static_cast<float>(metres - s->Length() + distanceBetweenObjects);
    s->SetPoints(std::move(points), s->IsClosed());
}

bool BonusManager::CanAddWall() const {
    return static_cast<int>(bonusWallList.size()) < MaxWallsPerSection;
}

// Works from the number of the last wall, so the caller has to store the result in bonusCount
// before asking for another.
int BonusManager::NextNumber() {
    return isDefaultBonus ? BonusNumbering::NextWallNumber(bonusCount, bonusStartCount, 7, 2)
                          : BonusNumbering::NextWallNumber(bonusCount, bonusStartCount, 9,
                                                           alternativeBonusWallIncreaseAmount);
}

// Returns null and leaves the lists unchanged when there is no spline or the template carries no
// wall component.
BonusWallBase* BonusManager::AddWall(const std::string& blueprint, float distance, int number,
                                     const Engine::Color& color, bool powered, bool first) {
    Engine::SplineComputer* s = splineComputer.Get();
    if (!s) return nullptr;
    // The spline must reach beyond the wall before the wall is placed on it.
    EnsureSplineLength(distance + distanceBetweenObjects * 2.0f);
    Engine::GameObject* go = Engine::Instantiate(blueprint, &GetTransform());
    BonusWallBase* wall = go ? go->GetComponent<BonusWallBase>() : nullptr;
    if (!wall) {
        if (go) Engine::Destroy(go);
        return nullptr;
    }
    // The index handed over is the list's size before the wall is added, so the first wall gets 0.
    wall->Initialize(*this, *s, distance, number, color, static_cast<int>(bonusWallList.size()), powered,
                     first);
    wallLinks.emplace_back(wall->onPlayerHit.Connect(
        [this](BonusWallBase& w, bool success) { FireOnWallInteraction(w, success); }));
    bonusWallList.emplace_back(wall);
    return wall;
}

BonusRoad* BonusManager::AddRoad(float distance, const Engine::Color& color, float scale) {
    Engine::SplineComputer* s = splineComputer.Get();
    Engine::GameObject* go = s ? Engine::Instantiate(roadBlueprint, &GetTransform()) : nullptr;
    BonusRoad* road = go ? go->GetComponent<BonusRoad>() : nullptr;
    if (road) road->Initialize(distance, *s, color, scale);
    return road;
}

void BonusManager::AddWallOnRoad(const std::string& blueprint, float distance, int number,
                                 const Engine::Color& color, bool powered, bool first) {
    const size_t walls = bonusWallList.size();
    AddWall(blueprint, distance, number, color, powered, first);
    BonusRoad* road = AddRoad(distance, color, distanceBetweenObjects * 0.5f);
    // A road is listed only when a wall was really added, and a road that could not be created is
    // stored as an empty entry. Road i therefore stays beside wall i, which the re-spacing of the
    // extra walls relies on.
    if (bonusWallList.size() > walls) {
        wallRoadList.resize(walls);
        wallRoadList.emplace_back(road);
    }
}

void BonusManager::BuildDefaultWalls() {
    // The target n can grow inside the loop, while the colours keep being spread over
    // maxWallCount.
    int n = maxWallCount;
    for (int i = 0; i < n; ++i) {
        if (!CanAddWall()) break;
        bonusCount = NextNumber();
        const Engine::Color color = finishGradient.Evaluate(BonusNumbering::ColourPosition(i, maxWallCount));
        const float d = startOffset + distanceBetweenObjects * static_cast<float>(i);
        // Wall i is powered while i is below the power value, so a value of 3 powers the first
        // three walls.
        AddWallOnRoad(bonusWallDefaultBlueprint, d, bonusCount, color, i < finishPowerValue, i == 0);
        // Placing the sign returns 5, otherwise 0 comes back. With 10 configured walls and a
        // record first exceeded by the eleventh, n goes from 10 to 11 and then to 16, leaving five
        // walls beyond that one unless the cap stops the loop.
        n = Engine::SatAdd(n, SetHighScoreObject());
        if (i + 1 == n && !highScoreSetted)
            n = Engine::SatAdd(n, 1);  // walls go on until the record is passed
    }
    // A record the section cannot reach within its cap (a damaged save) gets no sign.
    if (!highScoreSetted) {
        if (BonusHighScore* sign = highScoreObject.Get()) sign->GetGameObject().SetActive(false);
        highScoreSetted = true;
    }
}

void BonusManager::BuildAlternativeWalls() {
    for (int i = 0; i < maxWallCount; ++i) {
        if (!CanAddWall()) break;
        bonusCount = NextNumber();
        const Engine::Color color = finishGradient.Evaluate(BonusNumbering::ColourPosition(i, maxWallCount));
        const float d = startOffset + distanceBetweenObjects * static_cast<float>(i);
        AddWallOnRoad(bonusWallAlternativeBlueprint, d, bonusCount, color, i < finishPowerValue, i == 0);
        SetHighScoreObject();  // placed, but it never lengthens the section
    }
}

// Runs after each wall of the first layout and returns how many walls the default variant should
// add. highScoreSetted lets the sign be placed once; without a saved record the sign is hidden and
// the flag is set as well, so the layout does not go on looking for a place.
int BonusManager::SetHighScoreObject() {
    BonusHighScore* sign = highScoreObject.Get();
    const float count = static_cast<float>(bonusWallList.size());
    auto place = [&](float distance) {
        if (sign)
            if (Engine::SplinePositioner* p = sign->splinePositioner.Get()) {
                if (!p->GetSpline()) p->SetSpline(splineComputer.Get());
                p->Rebuild();
                p->SetDistance(distance);
            }
        // Set even when there is no sign object, otherwise the default layout would keep adding
        // walls up to the cap.
        highScoreSetted = true;
        return 5;
    };
    if (isDefaultBonus) {
        const int32_t highScore = BonusSave::HighScore();
        if (highScore > 0) {
            if (highScoreSetted || highScore >= bonusCount) return 0;
            // The sign stands half a spacing past the newest wall: with walls at 10, 20 and 30 it
            // goes to 35.
            return place(startOffset + distanceBetweenObjects * count - 0.5f * distanceBetweenObjects);
        }
    } else {
        const float highDistance = BonusSave::HighDistance();
        if (highDistance > 0.0f) {
            const float a = startOffset + distanceBetweenObjects * count;
            // The record is a length here and is compared with the slot after the newest wall. At
            // a spacing of 10, a record of 34 is passed over while that slot is 30; the third wall
            // makes it 40, and the sign goes to 35.
            if (highDistance >= a || highScoreSetted) return 0;
            return place(a - 0.5f * distanceBetweenObjects);
        }
    }
    if (sign) sign->GetGameObject().SetActive(false);
    highScoreSetted = true;
    return 0;
}

// The first call, with isExtra false, creates and connects; a later call with true only moves the
// end, its road and the sign's limit behind walls added since.
void BonusManager::SetBonusEndObjects(bool isExtra) {
    // The name is qualified because inside this class BonusEnd means the method.
    Game::BonusEnd* end = bonusEnd.Get();
    Engine::SplineComputer* s = splineComputer.Get();
    if (!end || !s) return;
    const int c = static_cast<int>(bonusWallList.size());
    // The end takes the slot after the last wall: four walls at 10 to 40 put it at 50, plus the
    // additional podium distance.
    const float d = podiumAdditionalDistance + startOffset + distanceBetweenObjects * static_cast<float>(c);
    EnsureSplineLength(d + distanceBetweenObjects * 8.0f);
    end->Initialize(d, *s, isDefaultBonus,
                    finishGradient.Evaluate(BonusNumbering::EndColourPosition(c, maxWallCount)));
    // Repeating this part would add a second connection and a second road.
    if (!isExtra) {
        wallLinks.emplace_back(
            end->OnBonusEndEnter.Connect([this](Game::BonusEnd& e) { FireOnBonusEndInteraction(e); }));
        Engine::GameObject* go = Engine::Instantiate(roadBlueprint, &GetTransform());
        bonusEndRoadHolder = go ? go->GetComponent<BonusRoad>() : nullptr;
    }
    // The sign runs ahead of the ball up to one spacing before the end, also once added walls
    // have moved the end further on.
    if (BonusHighScore* sign = highScoreObject.Get()) sign->MaxDistance = d - distanceBetweenObjects;
    if (BonusRoad* road = bonusEndRoadHolder.Get())
        road->Initialize(d, *s, finishGradient.Evaluate(1.0f),
                         (podiumAdditionalDistance + distanceBetweenObjects) * 0.5f);
    // The extra walls call this method again with isExtra true, and this condition then ends the
    // recursion.
    if (isDefaultBonus && !isExtra) InstantiateExtraWallsForDefaultBonus();
}

void BonusManager::InstantiateExtraWallsForDefaultBonus() {
    // Closes the gap left for the end by an earlier call. With ten walls, the end in slot 10 and
    // five walls in slots 11 to 15, those five move to slots 10 to 14 and new walls continue at
    // 15.
    for (size_t i = 0; i < bonusWallList.size(); ++i) {
        const float d = startOffset + distanceBetweenObjects * static_cast<float>(i);
        if (BonusWallBase* w = bonusWallList[i].Get()) w->SetDistance(d);
        if (BonusRoad* road = i < wallRoadList.size() ? wallRoadList[i].Get() : nullptr) road->MoveTo(d);
    }

    PlayerManager* player = PlayerManager::Instance();
    const int level = player ? player->NumberLevel() : 0;
    // Walls go on until the last number reaches the ball's or the cap is hit. For a ball of 10,
    // following numbers of 9 and 11 would both be added.
    while (level > bonusCount && CanAddWall()) {
        const int count = static_cast<int>(bonusWallList.size());
        bonusCount = NextNumber();
        const Engine::Color color =
            finishGradient.Evaluate(BonusNumbering::ColourPosition(count, maxWallCount));
        // The next free slot after the re-spacing above, so no two walls share a place.
        const float d = startOffset + distanceBetweenObjects * static_cast<float>(count);
        AddWallOnRoad(bonusWallDefaultBlueprint, d, bonusCount, color, false, false);
    }
    // The end must be set between the two groups, since it takes its place from the number of
    // walls at this moment.
    SetBonusEndObjects(true);
    for (int k = 0; k < 5 && CanAddWall(); ++k) {
        const int count = static_cast<int>(bonusWallList.size());
        bonusCount = NextNumber();
        const Engine::Color color =
            finishGradient.Evaluate(BonusNumbering::ColourPosition(count, maxWallCount));
        // The extra slot steps over the one the end has just taken, so these walls stand behind
        // the finish.
        const float d = startOffset + distanceBetweenObjects * static_cast<float>(count + 1);
        AddWallOnRoad(bonusWallDefaultBlueprint, d, bonusCount, color, false, false);
    }
    // If the ball is already on the bonus spline, the activation on entry has passed and the new
    // walls would miss it.
    if (isComputerChange)
        for (auto& ref : bonusWallList)
            if (BonusWallBase* w = ref.Get()) w->ActivateWall();
    SetDecreaseValue();
}

// ---- the run through the section ----

void BonusManager::ChangeSplineToBonusSpline(double /*percent*/) {
    // The ball also reaches the end of the bonus spline itself: that is no second entry.
    if (isComputerChange || runOver) return;
    PlayerManager* player = PlayerManager::Instance();
    // Nothing has been changed yet, so a later end event can still start the section.
    if (!player || !player->ReadyForBonus()) return;
    if (CameraManager* camera = FindService<CameraManager>()) {
        camera->SetCurrentCameraState(CameraStateHelper::Special2);
        if (Engine::StateDrivenCamera* rig = camera->StateDrivenCamera()) rig->SetDefaultBlendTime(0.5f);
    }
    if (VantorCore::GameStateHandler* state = VantorCore::GameStateHandler::Instance())
        state->ChangeGameState(VantorCore::GameState::Bonus);
    if (Engine::SplineFollower* f = player->Follower()) {
        // The follower stood at the end of the level's road, so its percent has to go back to 0 on
        // the new spline.
        f->SetSpline(splineComputer.Get(), 0.0);
        f->Rebuild();
        f->SetPercent(0.0);
    }
    // With a speed of 16, an additional 4 and a perk of 2, the ball enters at 20 in the default
    // variant and at 22 in the alternative one.
    player->ApplyBonusSpeed(playerSpeed + playerAdditionalSpeed +
                            (isDefaultBonus ? 0.0f : alternativeBonusPerkAmount));
    player->OnBonusEnter();
    for (auto& ref : bonusWallList)
        if (BonusWallBase* w = ref.Get()) w->ActivateWall();
    // Must be set before the extra walls are built below, because they are activated only when
    // this flag holds.
    isComputerChange = true;

    BonusHighScore* sign = highScoreObject.Get();
    // The alternative sign starts on every entry; the default one starts only if the ball's number
    // is above the record.
    if (!isDefaultBonus) {
        if (sign) sign->Initialize();
        if (finishPowerValue > 0) player->PlayAndGetFinishBonusParticles();
    } else if (sign && BonusSave::HighScore() < player->NumberLevel()) {
        sign->Initialize();
    }

    // When the last wall already reaches the ball's number, only the decrease has to be worked
    // out. Otherwise the default section is extended first, and the extension recalculates the
    // decrease itself.
    if (bonusCount >= player->NumberLevel())
        SetDecreaseValue();
    else if (isDefaultBonus)
        InstantiateExtraWallsForDefaultBonus();
}

void BonusManager::SetDecreaseValue() {
    PlayerManager* player = PlayerManager::Instance();
    // The number is kept as a snapshot, because RecordDefault and the default finish save it as
    // the high score.
    playerLevelNumber = player ? player->NumberLevel() : 0;
    int below = 0;
    // Only walls strictly below the ball's number count: a ball of 10 against walls of 3, 7, 10
    // and 12 gives 2.
    for (auto& ref : bonusWallList)
        if (BonusWallBase* w = ref.Get(); w && w->WallNumber < playerLevelNumber) ++below;
    decreasePerWallAmount = BonusNumbering::DecreasePerWall(playerLevelNumber, below);
}

void BonusManager::PayWall(BonusWallBase& wall, bool withCoins) {
    const int32_t money = BonusNumbering::MoneyPerWall(UpgradeValues::CurrentIncomeValue, moneyPerWallAmount);
    if (withCoins)
        if (CoinSpawner* coins = CoinSpawner::Instance())
            coins->SpawnCoins(wall.GetTransform().Position(), moneyParticleCount, 0, true, true, false);
    // The score rises by the same amount whether or not coins are shown.
    if (ScoreManager* score = VantorCore::Singleton::Get<ScoreManager>()) score->IncreaseScore(money);
}

void BonusManager::EndPowerPhase() {
    PlayerManager* player = PlayerManager::Instance();
    if (finishPowerValue >= 1) {
        powerTween.Kill();
        // With a speed of 16, an additional 4 and a perk of 2, the tween runs from 16 to 18. The
        // player is looked up at each step, so a step without a player does nothing.
        powerTween = Engine::Tweens::DoFloat(
            playerSpeed, playerSpeed + playerAdditionalSpeed - alternativeBonusPerkAmount, 0.5f, [](float v) {
                if (PlayerManager* p = PlayerManager::Instance()) p->ApplyBonusSpeed(v);
            });
        powerTween.SetLink(this);
    }
    if (player) {
        player->DestroyFinishParticles();
        player->PlayAndGetShieldParticles();
    }
    // From here on hits skip the power branch and are judged by the ball's success alone.
    isBallPowerEnd = true;
}

void BonusManager::EndRun() {
    // Set before the walls are told, so a hit reported while they shut down is dropped.
    runOver = true;
    for (auto& ref : bonusWallList)
        if (BonusWallBase* w = ref.Get()) w->JobDone();
    if (PlayerManager* player = PlayerManager::Instance()) player->StopAllMovement();
}

void BonusManager::FireOnWallInteraction(BonusWallBase& wall, bool isPlayerSuccess) {
    // Hits from walls that are not in this section's list are ignored.
    const bool known = std::any_of(bonusWallList.begin(), bonusWallList.end(),
                                   [&wall](const Engine::Ref<BonusWallBase>& r) { return r.Get() == &wall; });
    // Once the run has ended (a failed wall, or the end) later walls change nothing.
    if (!known || runOver) return;
    // The hit is counted before the power test. With a power of 3, the first two hits are paid
    // regardless of success, while the third makes 3 < 3 false and ends the phase.
    passedWallCount = Engine::SatAdd(passedWallCount, 1);
    PlayerManager* player = PlayerManager::Instance();

    if (isDefaultBonus) {
        if (!isPlayerSuccess) {
            EndRun();
            // The run is stopped and recorded at once; only the end of the level waits, which
            // leaves time for the effects.
            RecordDefault(&wall);
            if (player) player->CloseText();
            Invoke(1.0f, [this] { BonusEnd(); });
            return;
        }
        PayWall(wall, true);
        // Remembers the last wall broken, which is what the record check compares with.
        successBonusNumber = wall.WallNumber;
        return;
    }

    if (!isBallPowerEnd) {
        if (finishPowerValue > 0 && passedWallCount < finishPowerValue) {
            PayWall(wall, false);
            return;
        }
        // There is no return here: the hit that ends the phase goes on to be paid or failed below.
        EndPowerPhase();
    }
    if (!isPlayerSuccess) {
        EndRun();
        RecordAlternativeFailure(wall);
        if (player) player->CloseText();
        Invoke(1.0f, [this] { BonusEnd(); });
        return;
    }
    PayWall(wall, false);
}

void BonusManager::RecordDefault(BonusWallBase* wall) {
    ActiveSaveData* save = BonusSave::Data();
    // The last broken wall decides whether there is a record, but the ball's number is what gets
    // saved. With a record of 20, a last wall of 23 and a ball of 25, the save becomes 25; had the
    // last wall been 20, nothing would change.
    if (!save || BonusSave::HighScore() >= successBonusNumber) return;
    save->highScore = playerLevelNumber;
    BonusSave::Save();
    if (wall) wall->PlayHighScoreParticle();
}

void BonusManager::RecordAlternativeFailure(BonusWallBase& wall) {
    // The run has already been stopped (EndRun): the game state changes to Finished once.
    ActiveSaveData* save = BonusSave::Data();
    PlayerManager* player = PlayerManager::Instance();
    Engine::SplineComputer* s = splineComputer.Get();
    if (!save || !player || !s) return;
    // The length runs from the start of the bonus spline to the ball, so the follower must already
    // be on that spline. Equalling the old record does not count as a new one.
    const float r = static_cast<float>(s->CalculateLength(0.0, player->Percent()));
    if (r <= BonusSave::HighDistance()) return;
    save->highDistance = r;
    BonusSave::Save();
    wall.PlayHighScoreParticle();
}

void BonusManager::FireOnBonusEndInteraction(Game::BonusEnd& end) {
    // After a failed wall the end of the level is already scheduled, and an arrival here must not
    // schedule it again.
    if (endHandled || runOver) return;
    endHandled = true;
    runOver = true;
    // EndRun is not used here because the variants stop the ball differently: the default one
    // through StopAllMovementForAnimation, the alternative one through StopAllMovement.
    for (auto& ref : bonusWallList)
        if (BonusWallBase* w = ref.Get()) w->JobDone();
    PlayerManager* player = PlayerManager::Instance();
    // The default end has no podium: the ball skips the jump and the rest of the landing happens.
    if (player) player->OnBonusEndHit(end.ActivePodium());
    ActiveSaveData* save = BonusSave::Data();

    if (isDefaultBonus) {
        if (player) player->StopAllMovementForAnimation();
        if (save && BonusSave::HighScore() < successBonusNumber) {
            save->highScore = playerLevelNumber;
            BonusSave::Save();
            end.PlayHighScoreParticle();
        }
        Invoke(1.0f, [this] { BonusEnd(); });
        if (player) player->CloseText();
        return;
    }

    if (player) player->StopAllMovement();
    Engine::SplineComputer* s = splineComputer.Get();
    const float r = s && player ? static_cast<float>(s->CalculateLength(0.0, player->Percent())) : 0.0f;
    if (save) {
        if (r > BonusSave::HighDistance()) {
            save->highDistance = r;
            end.PlayHighScoreParticle();
        }
        // The count rises with or without a new record. It picks the podium and adds walls the
        // next time a section is built.
        save->levelEndCompleteCount = Engine::SatAdd(BonusSave::LevelEndCompleteCount(), 1);
    }
    if (ScoreManager* score = VantorCore::Singleton::Get<ScoreManager>())
        score->IncreaseScore(alternativeBonusPodiumReward);
    // One save covers the distance and the count, and it comes before the delayed offer.
    BonusSave::Save();
    Invoke(2.5f, [this] { CallOffer(); });
    if (player) player->CloseText();
}

void BonusManager::CallOffer() {
    ScoreManager* score = VantorCore::Singleton::Get<ScoreManager>();
    IBonusFinishedOffer* offers = FindService<IBonusFinishedOffer>();
    IPopup* popup = offers ? offers->OfferBonusFinished(score ? score->LevelScore() : 0, 2) : nullptr;
    if (!popup) {
        // No popup could open: end the level as closing it would have.
        Invoke(0.2f, [this] { BonusEnd(); });
        return;
    }
    // The popup can outlive this section. The reference yields null once the manager is gone, and
    // closing the popup then does nothing here.
    Engine::Ref<BonusManager> self(this);
    popup->AddOnClosed([self] {
        if (BonusManager* m = self.Get()) m->Invoke(0.2f, [m] { m->BonusEnd(); });
    });
}

// Both a failed run and a reached finish come here after their delays. The level above this object
// is preferred, with the registered one as fallback.
void BonusManager::BonusEnd() {
    Level* level = GetComponentInParent<Level>();
    if (!level) level = FindService<Level>();
    if (level) level->EndLevel();
}

}  // namespace Game
