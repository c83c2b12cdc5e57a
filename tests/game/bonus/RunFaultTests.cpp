// Faults of a whole run, each shown on a small level in the real game scene: what the ball, the
// enemies, the pickups, the spinning obstacles and the bonus section did wrong, and do right now.
#include <cmath>
#include <string>
#include <vector>

#include "BonusRunFixture.h"
#include "engine/spline/SplineFollower.h"
#include "game/bonus/BonusCubeBase.h"
#include "game/bonus/BonusEnd.h"
#include "game/bonus/BonusHighScore.h"
#include "game/bonus/BonusRoad.h"
#include "game/level/CollectableController.h"
#include "game/level/EnemyBase.h"
#include "game/level/Obstacles.h"
#include "game/player/BallLocomotion.h"
#include "game/player/IBallScaleHandler.h"
#include "game/player/IPlayFx.h"
#include "game/player/NumberLevelText.h"

namespace BonusTests {
namespace {

using VantorCore::GameState;

// Counts the ball's cues; put in place of the game's own for one case.
struct CountingFx : Game::IPlayFx {
    // The fixture owns this object and GoogleTest builds a new fixture for each case, so the
    // counts start from zero every time.
    int collects = 0, crashes = 0, bumps = 0;
    void CollectCollectable() override { ++collects; }
    void BallCrash() override { ++crashes; }
    void BumpObstacle() override { ++bumps; }
};

// Adds two tools to the shared bonus run: a cue counter that can be swapped in for the game's own
// cues, and a reading of how far the ball has come in metres.
class RunFaults : public BonusRun {
protected:
    // The link has to let go of fx before the fixture is destroyed, because fx is a member and its
    // address dies with the case. That is why the swap is undone before the base class takes the
    // scene down.
    void TearDown() override {
        Game::PlayFxLink::Set(previousFx);
        BonusRun::TearDown();
    }
    // Call it once per case. A second call would save the address of fx as the previous handler,
    // and TearDown would then leave the link pointing at a destroyed object.
    void CountCues() {
        previousFx = Game::PlayFxLink::Get();
        Game::PlayFxLink::Set(&fx);
    }
    // Metres the ball has come along the road.
    double BallAt() const {
        // A missing follower or spline reads as 0 m, so a wait such as "past 25 m" keeps waiting
        // instead of reading through null.
        Engine::SplineFollower* f = player->Follower();
        return f && f->GetSpline() ? f->GetSpline()->PercentToDistance(f->GetPercent()) : 0.0;
    }

    CountingFx fx;
    Game::IPlayFx* previousFx = nullptr;
};

// Follows the level number through a whole run: 5 extra levels bring the ball to 6, a raise of 20
// brings it to 26, and 26 must still stand after the win screen has reset the bought upgrade to 0.
TEST_F(RunFaults, TheWinScreenLeavesTheFinishedBallAsItIs) {
    StartGame({Level("f-win")});
    ASSERT_NE(player, nullptr);
    // An extra start level bought before the run counts for that run.
    Game::UpgradeValues::ChangeCurrentExtraStartLevelValue(5);
    EXPECT_EQ(player->NumberLevel(), 6);
    TouchToStart();
    ASSERT_EQ(state->CurrentState(), GameState::InGame);
    player->IncreaseNumberLevel(20);
    auto* scale = player->GetGameObject().GetComponent<Game::IBallScaleHandler>();
    ASSERT_NE(scale, nullptr);
    // Taken before the run ends, so the last check compares the ball with its own size and needs
    // no fixed figure.
    const float size = scale->CurrentScaleAmount();
    // Stopping the ball during the run is what brings the state to Finished here; the progress
    // screen is opened after that, as at the end of a real run.
    player->StopAllMovement();
    ASSERT_EQ(state->CurrentState(), GameState::Finished);

    // Clearing the extra start level happens in this call. Changing that value moved the ball's
    // level before the start, so the reset must not pull the finished ball down from 26 to 21 or
    // shrink it.
    CurrentLevel()->ShowProgressUI();
    EXPECT_EQ(Game::UpgradeValues::CurrentExtraStartLevelValue, 0) << "the next run starts without it";
    EXPECT_EQ(player->NumberLevel(), 26) << "the ball keeps the level it finished with";
    EXPECT_FLOAT_EQ(scale->CurrentScaleAmount(), size) << "and its size";
}

TEST_F(RunFaults, AStrongerEnemyCrashesTheBallWithOneSound) {
    // Level 50 against the ball's 9 makes the enemy the stronger one, and its damage of 4 must
    // leave the ball at 9 - 4 = 5.
    StartGame({Level(
        "f-crash", 60,
        R"({"kind": "enemy", "at": 12, "side": 0, "numberLevel": 50, "damageAmount": 4, "roll": "none"})")});
    ASSERT_NE(player, nullptr);
    player->SetNumberLevel(9);
    // Counting begins before the touch that starts the run, so the crash cue cannot come too early
    // to be heard.
    CountCues();
    TouchToStart();
    ASSERT_TRUE(RunUntil([&] { return player->NumberLevel() < 9; }, 4.0f)) << "the ball met the enemy";
    // Two more frames give a repeated cue or a second loss of levels time to show up before the
    // exact counts are checked.
    Frames(2);
    EXPECT_EQ(player->NumberLevel(), 5);
    EXPECT_EQ(fx.crashes, 1);
}

TEST_F(RunFaults, ARollingEnemyRollsOnAtItsSpeedAfterTheSettingsPanel) {
    // The enemy stands at 30 m and wakes when the ball is within 20 m, so its speed is zero at
    // first and the wait below can tell when it begins to roll.
    StartGame(
        {Level("f-enemy", 120,
               R"({"kind": "enemy", "at": 30, "side": 2, "numberLevel": 1, "damageAmount": 1, "roll": "away",
                         "distanceToEnable": 20})")});
    ASSERT_NE(player, nullptr);
    auto* enemy = world->Find<Game::EnemyBase>();
    ASSERT_NE(enemy, nullptr);
    auto* rolling = enemy->GetGameObject().GetComponent<Game::BallLocomotion>();
    ASSERT_NE(rolling, nullptr);
    TouchToStart();
    ASSERT_TRUE(RunUntil([&] { return rolling->MoveSpeed() > 0.0f; }, 4.0f)) << "the ball came near";
    const float speed = rolling->MoveSpeed();

    state->ChangeGameState(GameState::Paused);
    // The first ten frames let the pause take hold. The position is sampled after them and
    // compared ten frames later, so the check covers a stretch that lies wholly inside the pause.
    Frames(10);
    const double pausedAt = enemy->Percent();
    Frames(10);
    EXPECT_DOUBLE_EQ(enemy->Percent(), pausedAt) << "it stands while the panel is open";
    // Goes back to whatever state came before the pause, which the next line requires to be
    // InGame.
    state->ChangeGameState(state->PreviousState());
    ASSERT_EQ(state->CurrentState(), GameState::InGame);
    Frames(10);
    EXPECT_FLOAT_EQ(rolling->MoveSpeed(), speed);
    EXPECT_GT(enemy->Percent(), pausedAt) << "and rolls on after it";
}

TEST_F(RunFaults, APickupShowsTheAmountTheBallGets) {
    StartGame({Level("f-pickup", 60, R"({"kind": "collectable", "at": 15, "side": 0, "amount": 3})")});
    ASSERT_NE(player, nullptr);
    auto* pickup = world->Find<Game::CollectableController>();
    ASSERT_NE(pickup, nullptr);
    ASSERT_NE(pickup->amountText.Get(), nullptr);
    EXPECT_EQ(pickup->amountText->Text(), "+" + std::to_string(pickup->Amount()));
    pickup->IncreaseAmount(4);  // the random phase's raise
    // Read back from the pickup instead of worked out as 3 + 4, so the label and the ball's gain
    // are both held to what the pickup itself reports.
    const int32_t amount = pickup->Amount();
    EXPECT_EQ(pickup->amountText->Text(), "+" + std::to_string(amount));

    const int before = player->NumberLevel();
    TouchToStart();
    // Any change ends the wait, so a wrong amount or even a loss reaches the exact check below
    // instead of running into the time limit.
    ASSERT_TRUE(RunUntil([&] { return player->NumberLevel() != before; }, 4.0f));
    EXPECT_EQ(player->NumberLevel(), before + amount) << "what the label said";
}

TEST_F(RunFaults, ASpinningObstacleHitsOnceAndLetsTheBallPass) {
    StartGame(
        {Level("f-spin", 80,
               R"({"kind": "obstacle", "type": "RotatorCenter", "at": 15, "side": 0, "damageAmount": 5})")});
    ASSERT_NE(player, nullptr);
    auto* spinner = world->Find<Game::RotatorCenterObstacle>();
    ASSERT_NE(spinner, nullptr);
    // From 9, one hit of 5 leaves 4. A second hit would take more than the ball has left, so the
    // final number tells one hit from two.
    player->SetNumberLevel(9);
    TouchToStart();  // and nothing more: no steering round it
    ASSERT_TRUE(RunUntil([&] { return player->NumberLevel() < 9; }, 4.0f)) << "the arm met the ball";
    // 25 m is 10 m beyond the spinner at 15 m, far enough to show that the ball got past and is
    // not pinned against the arm.
    ASSERT_TRUE(RunUntil([&] { return BallAt() > 25.0; }, 6.0f))
        << "the ball is held at " << BallAt() << " m";
    EXPECT_EQ(player->NumberLevel(), 4) << "one hit of 5";
    EXPECT_EQ(state->CurrentState(), GameState::InGame) << "the run goes on";
}

// The default section's extra walls, added when the ball enters above the last wall, are spaced
// again from the first slot: each wall keeps one coloured road piece under it.
TEST_F(RunFaults, TheDefaultSectionsExtraWallsTakeTheirRoadsAlong) {
    // The variant and the save are both set before StartGame, so the scene is built with them
    // already in place.
    UseDefaultVariant();
    Game::ActiveSaveData save;
    save.highScore = 30;  // the record sign stands on the section
    WriteSave(save);
    StartGame({Level("f-roads")});
    ASSERT_TRUE(player && manager);
    // Level 90 is what makes the section add walls on entry; the check for more than 20 walls
    // proves that it did.
    player->SetNumberLevel(90);
    manager->ChangeSplineToBonusSpline(1.0);
    ASSERT_GT(manager->bonusWallList.size(), 20u) << "walls were added on entry";

    std::vector<double> roads;
    for (Game::BonusRoad* road : manager->GetGameObject().GetComponentsInChildren<Game::BonusRoad>(true))
        if (road != manager->bonusEndRoadHolder.Get()) roads.push_back(road->splinePositioner->GetDistance());
    // Equal counts, together with exactly one road within a millimetre of each wall, rule out both
    // a bare wall and a stray piece left at an old slot. The end's own road is left out above
    // because it belongs to no wall.
    EXPECT_EQ(roads.size(), manager->bonusWallList.size());
    for (size_t i = 0; i < manager->bonusWallList.size(); ++i) {
        const double at = manager->bonusWallList[i]->Distance();
        const auto under =
            std::count_if(roads.begin(), roads.end(), [at](double d) { return std::abs(d - at) < 1e-3; });
        EXPECT_EQ(under, 1) << "wall " << i << " at " << at << " m";
    }

    // The sign runs ahead of the ball up to one spacing before the end where it is now.
    Game::BonusHighScore* sign = manager->highScoreObject.Get();
    ASSERT_NE(sign, nullptr);
    const double end = manager->bonusEnd->splinePositioner->GetDistance();
    EXPECT_NEAR(sign->MaxDistance, end - manager->distanceBetweenObjects, 1e-3);
}

TEST_F(RunFaults, AFailedAlternativeWallFinishesTheRunOnce) {
    StartGame({Level("f-fail")});
    ASSERT_TRUE(player && manager);
    ASSERT_FALSE(manager->isDefaultBonus);
    state->ChangeGameState(GameState::Bonus);
    player->SetNumberLevel(3);
    std::vector<GameState> heard;
    // Connected after the change to Bonus, so the list holds just what follows the hit, and a
    // second Finished would appear as a second entry.
    auto link = state->OnGameStateChanged.Connect([&](GameState s) { heard.push_back(s); });
    Game::BonusWallBase* wall = manager->bonusWallList[3].Get();
    // The hit can only fail if the wall asks for more than the ball's level of 3, so this is
    // checked before the block is struck.
    ASSERT_GT(wall->WallNumber, 3);
    auto blocks = wall->BonusCubeList();
    ASSERT_FALSE(blocks.empty());
    // The block is told of the hit directly, with no need to steer the ball up to the wall.
    blocks[0]->PlayerBallHit(true);
    Frames(2);
    EXPECT_EQ(heard, std::vector<GameState>{GameState::Finished});
    EXPECT_EQ(state->PreviousState(), GameState::Bonus);
}

}  // namespace
}  // namespace BonusTests
