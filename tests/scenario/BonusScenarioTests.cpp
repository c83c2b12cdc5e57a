// A whole run through the bonus section, headless: the first touch, the road, the switch onto the
// bonus spline, walls broken and paid for, the end of the run, the level's win with the records in
// the save, and the next level loaded from the win screen's button.
#include "../game/bonus/BonusRunFixture.h"
#include "game/content/LevelLoader.h"

namespace BonusTests {
namespace {

using VantorCore::GameState;

TEST_F(BonusRun, AWholeRunThroughTheAlternativeSectionEndsTheLevelAndTheNextOneLoadsFromTheWinScreen) {
    const std::string first = Level("sc-bonus-1", 60, R"({"kind": "collectable", "at": 20, "side": 0, "amount": 10},
        {"kind": "collectable", "at": 30, "side": 0, "amount": 10})");
    const std::string second = Level("sc-bonus-2", 60);
    StartGame({first, second});
    ASSERT_TRUE(player && manager && ui);
    EXPECT_EQ(Loaded(), first);
    const int start = player->NumberLevel();

    TouchToStart();
    EXPECT_EQ(state->CurrentState(), GameState::InGame);
    ASSERT_TRUE(RunUntil([&] { return state->CurrentState() == GameState::Bonus; }, 20)) << "the road's end";
    const int brought = player->NumberLevel();
    EXPECT_EQ(brought, start + 20);
    EXPECT_EQ(player->Follower()->GetSpline(), manager->splineComputer.Get());

    ASSERT_TRUE(RunUntil([&] { return CurrentLevel()->IsLevelEnd(); }, 20)) << "the run ends at a wall";
    EXPECT_EQ(state->CurrentState(), GameState::Finished);
    EXPECT_GE(manager->passedWallCount, 2);
    EXPECT_EQ(score->LevelScore(), 10 * (manager->passedWallCount - 1)) << "every wall but the last one paid";
    const Game::ActiveSaveData saved = ReadSave();
    EXPECT_GT(saved.highDistance, 10.0f) << "the distance record";
    EXPECT_EQ(saved.levelNumber, 1) << "the win is saved";
    EXPECT_EQ(saved.levelEndCompleteCount, 0) << "the podium was not reached";

    ASSERT_TRUE(RunUntil([&] { return ui->nextLevelButton && ui->nextLevelButton->GetGameObject().ActiveInHierarchy(); }, 5))
        << "the win screen";
    Frames(2);
    Tap(ui->nextLevelButton.Get());
    ASSERT_TRUE(RunUntil([&] { return Loaded() == second; }, 5));
    Frames(3);
    Game::BonusManager* next = world->Find<Game::BonusManager>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetComponentInParent<Game::Level>(), CurrentLevel()) << "the new level's own section";
    EXPECT_EQ(next->passedWallCount, 0);
    EXPECT_EQ(next->bonusWallList.size(), 18u);
}

TEST_F(BonusRun, EveryShippedLevelEndsInABonusSection) {
    Game::LevelSet set = Game::LoadLevelSet(VANTOR_LEVELS_DIR);
    ASSERT_TRUE(set.Ok());
    Game::RegisterLevelPrefabs(set);
    std::vector<std::string> all = set.orderedPrefabs;
    all.insert(all.end(), set.randomPrefabs.begin(), set.randomPrefabs.end());
    for (const std::string& prefab : all) {
        SCOPED_TRACE(prefab);
        Engine::GameObject* level = Engine::Instantiate(prefab);
        Frames(3);
        auto* section = level->GetComponentInChildren<Game::BonusManager>();
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->bonusWallList.size(), 18u);
        // The section starts where the road ends.
        auto* road = level->GetTransform().Find("Road")->GetGameObject().GetComponent<Engine::SplineComputer>();
        EXPECT_LT(glm::length(section->splineComputer->EvaluatePosition(0.0) - road->EvaluatePosition(1.0)), 1e-3f);
        Engine::Destroy(level);
        Frames(1);
    }
}

}  // namespace
}  // namespace BonusTests
