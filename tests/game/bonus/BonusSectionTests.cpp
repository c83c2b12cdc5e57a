// The bonus section in a real game scene: layout, the run through the walls, money, records and the
// faults that once broke it.
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "BonusRunFixture.h"
#include "engine/render/WorldLabel.h"
#include "game/bonus/BonusBreakable.h"
#include "game/bonus/BonusCube.h"
#include "game/bonus/BonusEnd.h"
#include "game/bonus/BonusEndPodium.h"
#include "game/bonus/BonusHighScore.h"
#include "game/bonus/BonusNumbering.h"
#include "game/bonus/BonusWallAlternative.h"
#include "game/bonus/BonusWallDefault.h"

namespace BonusTests {
namespace {

using VantorCore::GameState;

// Both ends are included when the step lands on them: Up(2, 16, 2) gives the eight numbers from 2
// to 16. The step must be positive, or the loop does not end.
std::vector<int> Up(int from, int to, int step) {
    std::vector<int> v;
    for (int n = from; n <= to; n += step) v.push_back(n);
    return v;
}
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Pins the default layout with no record and no remote count: twenty numbers, the fifteen walls
// before the end spaced 10 m apart from 10 m to 150 m, and the end one spacing further at 160 m.
TEST_F(BonusRun, TheDefaultSectionNumbersItsWallsAndLabelsThem) {
    UseDefaultVariant();
    StartGame({Level("b-default")});
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->isDefaultBonus);
    // Fifteen walls, then five beyond the end.
    const std::vector<int> expected = Join(Up(2, 16, 2), {20, 24, 28, 32, 40, 48, 56, 64, 80, 96, 112, 128});
    EXPECT_EQ(WallNumbers(), expected);
    auto* first = dynamic_cast<Game::BonusWallDefault*>(manager->bonusWallList.front().Get());
    auto* second = dynamic_cast<Game::BonusWallDefault*>(manager->bonusWallList[1].Get());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->multiplierText->text, "FINISH");
    EXPECT_EQ(second->multiplierText->text, "Lv 4");
    for (size_t i = 0; i < 15; ++i)
        EXPECT_NEAR(manager->bonusWallList[i]->Distance(), 10.0f + 10.0f * static_cast<float>(i), 1e-3f) << i;
    ASSERT_NE(manager->bonusEnd.Get(), nullptr);
    const double end = manager->bonusEnd->splinePositioner->GetDistance();
    EXPECT_NEAR(end, 160.0, 1e-3);
    EXPECT_GT(manager->bonusWallList[15]->Distance(), end) << "the five extra walls lie beyond the end";
    EXPECT_EQ(manager->bonusEnd->ActivePodium(), nullptr) << "the default end has no podium";
    // A wall of 8 x 3 one-metre blocks behind a placeholder of the same size.
    EXPECT_EQ(second->BonusCubeList().size(), 24u);
    // A scale of 1 with 24 blocks is what makes the wall fill the 8 x 3 x 1 placeholder exactly.
    EXPECT_FLOAT_EQ(second->CubeCurrentScale(), 1.0f);
    ASSERT_NE(second->PlaceHolder(), nullptr);
    EXPECT_EQ(second->PlaceHolder()->GetTransform().LocalScale(), Engine::Vec3(8, 3, 1));
}

// Each completed section adds five walls to the eighteen: 2 give 28 and 4 give 38. A negative
// count is treated as 0, and a huge one stops at MaxWallsPerSection. The podium follows the count
// modulo three, so 4 and the int32 maximum both pick index 1.
TEST_F(BonusRun, TheAlternativeSectionGrowsWithCompletedSectionsAndValidatesTheSavedCount) {
    const std::vector<int> eighteen = Join(Up(2, 20, 2), {26, 32, 38, 44, 50, 56, 62, 80});
    struct Case {
        int32_t completed;
        size_t walls;
        int podium;
    };
    const std::vector<Case> table = {{0, 18, 0}, {2, 28, 2}, {4, 38, 1}, {-4, 18, 0},
                                     {std::numeric_limits<int32_t>::max(), Game::BonusNumbering::MaxWallsPerSection, 1}};
    for (const Case& c : table) {
        SCOPED_TRACE(c.completed);
        // The framework has already run SetUp once, so each case first tears that scene down. The
        // save must be written after the new SetUp, which switches to another data folder, and
        // before StartGame loads it.
        TearDown();
        SetUp();
        Game::ActiveSaveData save;
        save.levelEndCompleteCount = c.completed;
        WriteSave(save);
        StartGame({Level("b-alt")});
        ASSERT_NE(manager, nullptr);
        EXPECT_FALSE(manager->isDefaultBonus) << "the remote switch is absent";
        const std::vector<int> numbers = WallNumbers();
        ASSERT_EQ(numbers.size(), c.walls);
        // The extra walls are appended, so the first eighteen numbers do not depend on the saved
        // count.
        EXPECT_EQ(std::vector<int>(numbers.begin(), numbers.begin() + 18), eighteen);
        // Equal neighbours are allowed, because in the capped case the numbers reach the int32
        // maximum and then repeat.
        for (size_t i = 1; i < numbers.size(); ++i) ASSERT_GE(numbers[i], numbers[i - 1]);
        Game::BonusEnd* end = manager->bonusEnd.Get();
        ASSERT_NE(end, nullptr);
        ASSERT_NE(end->ActivePodium(), nullptr);
        EXPECT_EQ(end->ActivePodium(), end->alternativeObjectList[static_cast<size_t>(c.podium)].Get());
        // The end moves out with the walls: 18 of them put it at 210 m, 28 at 310 m.
        EXPECT_NEAR(end->splinePositioner->GetDistance(), 20.0 + 10.0 + 10.0 * static_cast<double>(c.walls), 1e-2);
        // The walls from 2 to 20 take indices 0 to 9, so index 10 is the first one after the step
        // has grown, number 26.
        auto* block = dynamic_cast<Game::BonusBreakable*>(manager->bonusWallList[10]->BonusCubeList().front().Get());
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->myText->text, "26");
    }
}

// Every block of a section wears the same white material and takes its wall's colour as a tint, so
// the whole section draws in a few instanced calls; a block with a material of its own is one call.
TEST_F(BonusRun, TheSectionsBlocksShareOneMaterialAndTakeTheirColoursAsTints) {
    for (const bool defaultVariant : {true, false}) {
        SCOPED_TRACE(defaultVariant ? "default" : "alternative");
        TearDown();
        SetUp();
        if (defaultVariant) UseDefaultVariant();
        StartGame({Level(defaultVariant ? "b-default" : "b-alt")});
        ASSERT_NE(manager, nullptr);
        std::set<const Engine::Material*> materials;
        std::set<std::tuple<float, float, float>> tints;
        size_t blocks = 0;
        for (auto& wall : manager->bonusWallList) {
            for (auto& cube : wall->BonusCubeList()) {
                Engine::MeshRenderer* r = nullptr;
                // The two variants build their walls from different block classes, so both casts
                // are tried. A block of neither class leaves r null and fails the assertion.
                if (auto* block = dynamic_cast<Game::BonusBreakable*>(cube.Get())) r = block->myRenderer.Get();
                if (auto* box = dynamic_cast<Game::BonusCube*>(cube.Get())) r = box->myRenderer.Get();
                ASSERT_NE(r, nullptr);
                ++blocks;
                // The set compares addresses: two materials that look the same still count as two,
                // as they would for batching.
                for (const auto& m : r->Materials()) materials.insert(m.get());
                const Engine::Color c = r->InstanceColor();
                tints.insert({c.x, c.y, c.z});
            }
        }
        // Guards the checks below against passing on a section with hardly any blocks.
        EXPECT_GT(blocks, 20u);
        EXPECT_EQ(materials.size(), 1u) << "a block with a material of its own breaks the batch";
        EXPECT_GT(tints.size(), 3u) << "the walls' gradient shows in the tints";
        const Engine::Material* shared = *materials.begin();
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(shared->GetColor(), Engine::Colors::White) << "the tint is the colour seen";
    }
}

// The variants measure records differently. The default one compares wall numbers and puts the
// sign 5 m behind the first wall above the record: for 30 that is 32, the twelfth wall at 120 m,
// so 125. For 100 it is 112, the nineteenth at 190 m, so 195. The alternative one places the sign
// straight at the saved distance.
TEST_F(BonusRun, TheHighScoreSignMarksTheRecordAndAddsWalls) {
    struct Case {
        const char* what;
        bool defaultVariant;
        int32_t highScore;
        float highDistance;
        size_t walls;
        bool shown;
        double signAt;
    };
    const std::vector<Case> table = {
        {"default, no record: hidden", true, 0, 0, 20, false, 0},
        {"default, record 30: after wall 32, five more walls", true, 30, 0, 25, true, 125},
        {"default, record 100: walls go on until it is passed", true, 100, 0, 29, true, 195},
        {"alternative, no record: hidden", false, 0, 0, 18, false, 0},
        {"alternative, record 95 m: at 95, no extra walls", false, 0, 95, 18, true, 95},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        if (c.defaultVariant) UseDefaultVariant();
        Game::ActiveSaveData save;
        save.highScore = c.highScore;
        save.highDistance = c.highDistance;
        WriteSave(save);
        StartGame({Level("b-sign")});
        ASSERT_NE(manager, nullptr);
        // A default record brings five walls more: 15 + 5 + 5 = 25 for a record of 30. For 100 the
        // section must first reach its nineteenth wall, so 19 + 5 + 5 = 29.
        EXPECT_EQ(manager->bonusWallList.size(), c.walls);
        Game::BonusHighScore* sign = manager->highScoreObject.Get();
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->GetGameObject().ActiveSelf(), c.shown);
        // For a hidden sign the position in the table is only a filler and is not compared.
        if (c.shown) {
            EXPECT_NEAR(sign->splinePositioner->GetDistance(), c.signAt, 1e-3);
        }
    }
}

// In the default variant the level at the start of the section decides which walls break, not the
// level left over: the ball is down to 10 when it meets 28 and still breaks it. Eleven walls lie
// below 30 (2 to 16, then 20, 24 and 28), so each takes 30 / 11 = 2 levels.
TEST_F(BonusRun, ALevelOf30BreaksTheDefaultWallsUpTo28PaysForEachAndStopsAt32) {
    UseDefaultVariant();
    const std::string first = Level("b-cost");
    StartGame({first});
    ASSERT_TRUE(player && manager);
    player->SetNumberLevel(30);
    std::vector<int> levelsAfterWalls;
    // Connected before the run starts, so the first wall is recorded as well. The handler sees the
    // level after the wall has taken its share, hence 28 as the first entry.
    for (auto& ref : manager->bonusWallList)
        ref->onPlayerHit.Connect([&](Game::BonusWallBase&, bool) { levelsAfterWalls.push_back(player->NumberLevel()); });
    TouchToStart();
    // The level and the loss per wall are read once the Bonus state is reached, because they
    // belong to the ball as it enters the section.
    ASSERT_TRUE(RunUntil([&] { return state->CurrentState() == GameState::Bonus; }, 15));
    EXPECT_EQ(manager->PlayerLevelNumber(), 30);
    EXPECT_EQ(manager->DecreasePerWallAmount(), 2) << "30 shared over the 11 walls below it";
    const bool ended = RunUntil([&] { return CurrentLevel() && CurrentLevel()->IsLevelEnd(); }, 15);
    ASSERT_TRUE(ended) << "state " << static_cast<int>(state->CurrentState()) << " passed " << manager->passedWallCount
                       << " level " << player->NumberLevel() << " at " << player->Percent() << " speed " << player->GetSpeed();
    EXPECT_EQ(manager->successBonusNumber, 28);
    EXPECT_EQ(manager->passedWallCount, 12) << "eleven broken, the twelfth (32) stops the ball";
    // Eleven losses of 2 bring 30 down to 8. The repeated 8 is the wall of 32, which reports its
    // hit but takes nothing.
    EXPECT_EQ(levelsAfterWalls, std::vector<int>({28, 26, 24, 22, 20, 18, 16, 14, 12, 10, 8, 8}));
    // Only broken walls pay, 10 each at an income of 1.
    EXPECT_EQ(score->LevelScore(), 11 * 10);
    // The record is the level the ball brought in, 30, and not the number of the last broken wall,
    // 28.
    EXPECT_EQ(gm->ActiveSaveData()->highScore, 30);
    EXPECT_EQ(ReadSave().highScore, 30) << "the record is in the save file";
    // The percentage is relative to the spline being followed, so the bonus spline has to turn it
    // into metres before it can be compared with a wall.
    const float restPercent = static_cast<float>(player->Percent());
    EXPECT_NEAR(manager->splineComputer->PercentToDistance(restPercent), manager->bonusWallList[11]->Distance(), 0.5)
        << "the ball rests at the wall that stopped it";
}

// In the alternative variant a wall takes its own number from the level, except for the first
// walls covered by power. With power 3 the level stays 50 through 2, 4 and 6; then 8, 10, 12 and
// 14 leave 42, 32, 20 and 6, and 16 is too much.
TEST_F(BonusRun, ThePowerPhasePaysTheFirstWallsThenEndsAtTheLastPoweredOne) {
    // Set before StartGame, because the walls are marked as bonus walls while the section is being
    // built.
    Game::UpgradeValues::ChangeCurrentPowerValue(3);
    Game::UpgradeValues::ChangeCurrentIncomeValue(1.25f);  // 12.5 a wall, paid as 12
    StartGame({Level("b-power")});
    ASSERT_TRUE(player && manager);
    EXPECT_TRUE(manager->bonusWallList[2]->IsBonusWall);
    EXPECT_FALSE(manager->bonusWallList[3]->IsBonusWall);
    player->SetNumberLevel(50);
    std::vector<std::tuple<int, bool, int, int>> paid;  // passed walls, power over, level, money
    // Takes all four values at the moment of payment, so the list also fixes the order: the wall
    // is counted, the level lowered and the power phase ended before the money arrives.
    score->OnScoreIncreased.Connect([&](Game::ScoreManager& s) {
        paid.emplace_back(manager->passedWallCount, manager->isBallPowerEnd, player->NumberLevel(), s.LevelScore());
    });
    TouchToStart();
    ASSERT_TRUE(RunUntil([&] { return CurrentLevel() && CurrentLevel()->IsLevelEnd(); }, 30));
    using P = std::tuple<int, bool, int, int>;
    const std::vector<P> expected = {P{1, false, 50, 12}, P{2, false, 50, 24}, P{3, true, 50, 36}, P{4, true, 42, 48},
                                     P{5, true, 32, 60},  P{6, true, 20, 72},  P{7, true, 6, 84}};
    EXPECT_EQ(paid, expected);
    // The count includes the wall that stops the ball, so it is one more than the seven payments.
    EXPECT_EQ(manager->passedWallCount, 8) << "the wall of 16 stops a ball of 6";
    EXPECT_GT(gm->ActiveSaveData()->highDistance, 60.0f);
    EXPECT_FLOAT_EQ(ReadSave().highDistance, gm->ActiveSaveData()->highDistance);
}

// Power bought after the section was built (an offer at the start of the run) counts at every wall
// the ball reaches, exactly as power the section was built with.
TEST_F(BonusRun, PowerBoughtAfterTheSectionIsBuiltLetsTheBallThroughLikePowerItWasBuiltWith) {
    Game::UpgradeValues::ChangeCurrentIncomeValue(1.25f);
    StartGame({Level("b-power-late")});
    ASSERT_TRUE(player && manager);
    EXPECT_FALSE(manager->bonusWallList[0]->IsBonusWall) << "built without power";
    // The walls already exist here, so nothing done at build time can account for the powered
    // walls that follow. The new value is stored before the change is announced, so a listener
    // reads 3.
    Game::UpgradeValues::ChangeCurrentPowerValue(3);
    Game::UpgradeValues::OnPowerValueChangedAction.Invoke();
    player->SetNumberLevel(50);
    std::vector<std::tuple<int, bool, int, int>> paid;
    score->OnScoreIncreased.Connect([&](Game::ScoreManager& s) {
        paid.emplace_back(manager->passedWallCount, manager->isBallPowerEnd, player->NumberLevel(), s.LevelScore());
    });
    TouchToStart();
    ASSERT_TRUE(RunUntil([&] { return CurrentLevel() && CurrentLevel()->IsLevelEnd(); }, 30));
    using P = std::tuple<int, bool, int, int>;
    // The same list as for power that was there from the start, which is the whole point of the
    // comparison.
    const std::vector<P> expected = {P{1, false, 50, 12}, P{2, false, 50, 24}, P{3, true, 50, 36}, P{4, true, 42, 48},
                                     P{5, true, 32, 60},  P{6, true, 20, 72},  P{7, true, 6, 84}};
    EXPECT_EQ(paid, expected) << "the first three walls took no levels";
    EXPECT_TRUE(manager->bonusWallList[2]->IsBonusWall) << "decided as powered when the ball got there";
    EXPECT_FALSE(manager->bonusWallList[3]->IsBonusWall);
}

// Calls the blocks directly instead of running the ball, since a real run would not reliably touch
// two blocks of one wall in the same frame.
TEST_F(BonusRun, AnAlternativeWallTouchedAtTwoBlocksDecidesOnce) {
    StartGame({Level("b-twice")});
    ASSERT_TRUE(player && manager);
    state->ChangeGameState(GameState::Bonus);
    player->SetNumberLevel(10);
    Game::BonusWallBase* wall = manager->bonusWallList[3].Get();  // number 8
    ASSERT_EQ(wall->WallNumber, 8);
    int decisions = 0;
    wall->onPlayerHit.Connect([&](Game::BonusWallBase&, bool) { ++decisions; });
    // This copies the list, so the second hit does not depend on what the first one does to the
    // wall's own list.
    auto blocks = wall->BonusCubeList();
    ASSERT_EQ(blocks.size(), 3u);
    // Both hits land before a frame runs, so the wall has to remember its decision at once. Level
    // 10 less 8 leaves 2, and a second decision would show in the level, the money or the count.
    blocks[0]->PlayerBallHit(true);
    blocks[1]->PlayerBallHit(true);
    Frames(2);
    EXPECT_EQ(decisions, 1);
    EXPECT_EQ(player->NumberLevel(), 2) << "one loss of 8";
    EXPECT_EQ(score->LevelScore(), 10) << "one payment";
    EXPECT_EQ(manager->passedWallCount, 1);
}

TEST_F(BonusRun, TheEndIsHandledOnceAndWithoutAPopupTheLevelStillEnds) {
    StartGame({Level("b-end")});
    ASSERT_TRUE(player && manager);
    state->ChangeGameState(GameState::Bonus);
    Game::BonusEnd* end = manager->bonusEnd.Get();
    ASSERT_NE(end, nullptr);
    // The end is reached three times by two routes, twice through its own entry and once through
    // the manager. One completed section and one payment of 1000 show that the repeats are ignored
    // on both.
    end->BonusEndEnter(true);
    end->BonusEndEnter(true);
    manager->FireOnBonusEndInteraction(*end);
    EXPECT_EQ(gm->ActiveSaveData()->levelEndCompleteCount, 1);
    EXPECT_EQ(score->LevelScore(), 1000) << "the podium pays once";
    EXPECT_EQ(ReadSave().levelEndCompleteCount, 1);
    // The two waits lie on either side of the 2.5 s delay: 120 frames are too few, and 180 in
    // total are enough.
    Seconds(2.0f);
    EXPECT_FALSE(CurrentLevel()->IsLevelEnd()) << "the offer comes after 2.5 s";
    Seconds(1.0f);
    EXPECT_TRUE(CurrentLevel()->IsLevelEnd()) << "no offer popup: the level ends as closing it would";
}

// The section starts when the ball reaches the end of the road's spline, and the bonus spline
// reports its end through the same follower. Without a guard that second report would put the ball
// back at the first wall.
TEST_F(BonusRun, ReachingTheEndOfTheBonusSplineDoesNotStartTheSectionAgain) {
    UseDefaultVariant();
    StartGame({Level("b-again")});
    ASSERT_TRUE(player && manager);
    player->SetNumberLevel(20);
    manager->ChangeSplineToBonusSpline(1.0);
    ASSERT_TRUE(manager->isComputerChange);
    // The follower must be on the bonus spline already, or the end reported below would be the
    // road's.
    ASSERT_EQ(player->Follower()->GetSpline(), manager->splineComputer.Get());
    player->Follower()->SetPercent(1.0, true);  // the follower reports the end of the bonus spline
    Frames(1);
    EXPECT_DOUBLE_EQ(player->Percent(), 1.0) << "not put back to the section's start";
    EXPECT_EQ(state->PreviousState(), GameState::Init) << "the state was set once";
}

// Wall numbers saturate at the int32 maximum, so no wall can ever exceed this record and a search
// for one would not finish. MaxWallsPerSection ends it, and the sign stays hidden because no wall
// lies beyond the record.
TEST_F(BonusRun, AHugeSavedRecordStillBuildsAFiniteSection) {
    UseDefaultVariant();
    Game::ActiveSaveData save;
    save.highScore = std::numeric_limits<int32_t>::max();
    WriteSave(save);
    StartGame({Level("b-huge")});
    ASSERT_NE(manager, nullptr);
    const std::vector<int> numbers = WallNumbers();
    EXPECT_EQ(numbers.size(), static_cast<size_t>(Game::BonusNumbering::MaxWallsPerSection));
    for (size_t i = 1; i < numbers.size(); ++i) ASSERT_GE(numbers[i], numbers[i - 1]) << "no wrap at " << i;
    EXPECT_EQ(numbers.back(), std::numeric_limits<int32_t>::max());
    EXPECT_FALSE(manager->highScoreObject->GetGameObject().ActiveSelf());
}

// A count of zero is a divisor for the colour positions and a length for the layout, so both
// variants are built and their results checked for values that are not finite.
TEST_F(BonusRun, ARemoteWallCountOfZeroBuildsSafely) {
    for (bool defaultVariant : {true, false}) {
        SCOPED_TRACE(defaultVariant ? "default" : "alternative");
        TearDown();
        SetUp();
        // Both counts are set to zero in each pass, so only the switch differs between the two.
        Remote({std::string("v1_bonus_type_switch=") + (defaultVariant ? "true" : "false"),
                "v0_bonus_start_max_wall_count=0", "v1_alternative_bonus_start_max_wall_count=0"});
        StartGame({Level("b-zero")});
        ASSERT_NE(manager, nullptr);
        EXPECT_EQ(manager->MaxWallCount(), 0);
        for (auto& ref : manager->bonusWallList) EXPECT_GT(ref->Distance(), 0.0f);
        Game::BonusEnd* end = manager->bonusEnd.Get();
        ASSERT_NE(end, nullptr);
        for (auto& r : end->alternativeBonusEndRendererList) {
            const Engine::Color c = r->InstanceColor();
            // A division of 0 by 0 would not crash with floats; it would show up here as NaN in
            // the colour.
            EXPECT_TRUE(std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z));
        }
        EXPECT_TRUE(std::isfinite(end->splinePositioner->GetDistance()));
    }
}

// Two walls before the end and a level of 96 let the ball get all the way through, so this takes
// the path where the section ends at its end and not at a wall.
TEST_F(BonusRun, TheDefaultEndWithoutAPodiumSavesTheRecordAndEndsTheLevel) {
    UseDefaultVariant();
    // The switch is repeated here, so this list is complete in itself and does not lean on the
    // call above.
    Remote({"v1_bonus_type_switch=true", "v0_bonus_start_max_wall_count=2"});
    StartGame({Level("b-podiumless")});
    ASSERT_TRUE(player && manager);
    player->SetNumberLevel(96);
    TouchToStart();
    ASSERT_TRUE(RunUntil([&] { return manager->IsEndHandled(); }, 40)) << "the ball reaches the end";
    EXPECT_EQ(manager->successBonusNumber, 96);
    EXPECT_EQ(manager->bonusEnd->ActivePodium(), nullptr);
    // The limit of 2 s is shorter than the 2.5 s the podium end waits for its offer, so an end
    // without a podium must not go through that delay.
    ASSERT_TRUE(RunUntil([&] { return CurrentLevel()->IsLevelEnd(); }, 2));
    EXPECT_EQ(ReadSave().highScore, 96);
}

}  // namespace
}  // namespace BonusTests
