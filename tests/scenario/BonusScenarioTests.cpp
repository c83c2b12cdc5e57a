// A whole run through the bonus section, headless: the first touch, the road, the switch onto the
// bonus spline, walls broken and paid for, the end of the run, the level's win with the records in
// the save, and the next level loaded from the win screen's button.
#include "../game/bonus/BonusRunFixture.h"
#include "game/content/LevelLoader.h"
#include "game/content/UpgradePanels.h"
#include "game/economy/StartUpgradeManager.h"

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

// Money from one run buys an income upgrade on the start panel of the next, and that run's bonus
// walls pay more: the economy from the first wall to the second level's last.
TEST_F(BonusRun, MoneyBuysAnIncomeUpgradeAndTheNextBonusPaysMore) {
    // The shipped panels for this test only; the other runs keep the bare shell.
    struct Panels {
        Panels() { Game::UpgradePanels::Register(); }
        ~Panels() {
            for (const char* name : {Game::UpgradePanels::StartUpgradePanel, Game::UpgradePanels::EndUpgradeChoice,
                                     Game::UpgradePanels::TimedProgress, Game::UpgradePanels::ProgressPart})
                Engine::Prefabs::Unregister(name);
        }
    } panels;
    Remote({"v0_start_upgrade_income_override_value_curve=10,1,3"});  // 1.2 at level 1
    Game::ActiveSaveData start;
    start.levelNumber = 1;  // the panel is shown from the second level
    start.score = 30;       // half the first income level's price
    WriteSave(start);
    const std::string first = Level("sc-eco-1", 60, R"({"kind": "collectable", "at": 20, "side": 0, "amount": 10},
        {"kind": "collectable", "at": 30, "side": 0, "amount": 10})");
    const std::string second = Level("sc-eco-2", 60, R"({"kind": "collectable", "at": 20, "side": 0, "amount": 10},
        {"kind": "collectable", "at": 30, "side": 0, "amount": 10})");
    StartGame({first, second});
    ASSERT_TRUE(player && manager && ui);
    auto* panel = world->Find<Game::StartUpgradeManager>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsShown());
    Game::StartUpgradeButton* income = nullptr;
    for (const auto& ref : panel->startUpgradeButtonList)
        if (ref && ref->StartType() == Game::StartTypes::Income) income = ref.Get();
    ASSERT_NE(income, nullptr);
    EXPECT_FLOAT_EQ(Game::UpgradeValues::CurrentIncomeValue, 1.0f) << "the saved level 0 is posted";
    EXPECT_TRUE(income->IsRewarded()) << "not enough money yet";

    auto perWall = [&] {
        return manager->passedWallCount > 1 ? score->LevelScore() / (manager->passedWallCount - 1) : 0;
    };
    // A touch on the road, clear of the panel's buttons.
    auto touchRoad = [&] {
        synth->Press(Engine::Vec2(540, 1300));
        Frames(2);
        synth->Release(Engine::Vec2(540, 1300));
        Frames(1);
    };
    touchRoad();
    ASSERT_EQ(state->CurrentState(), VantorCore::GameState::InGame);
    ASSERT_TRUE(RunUntil([&] { return CurrentLevel()->IsLevelEnd(); }, 30)) << "the first run ends";
    const int32_t firstPerWall = perWall();
    EXPECT_EQ(firstPerWall, 10);
    ASSERT_TRUE(RunUntil([&] { return ui->nextLevelButton && ui->nextLevelButton->GetGameObject().ActiveInHierarchy(); }, 5));
    Frames(2);
    Tap(ui->nextLevelButton.Get());
    ASSERT_TRUE(RunUntil([&] { return Loaded() == second; }, 5));
    Frames(3);
    manager = world->Find<Game::BonusManager>();
    player = Game::PlayerManager::Instance();
    ASSERT_TRUE(panel->IsShown()) << "open again for the next run";
    const int32_t balance = score->GameScore();
    ASSERT_GE(balance, income->GetPrice());
    EXPECT_FALSE(income->IsRewarded());
    const int32_t price = income->GetPrice();
    // The player taps once the screen has faded in and the button can be seen.
    auto* rect = income->targetButton->GetComponent<Engine::Ui::RectTransform>();
    auto& uiSystem = world->System<Engine::Ui::UiSystem>();
    ASSERT_TRUE(RunUntil([&] { return uiSystem.Raycast(rect->ScreenRect().Center()) == income->targetButton->targetGraphic.Get(); }, 3));
    Tap(income->targetButton.Get());
    Frames(1);
    EXPECT_EQ(score->GameScore(), balance - price);
    EXPECT_EQ(income->GetLevel(), 1);
    EXPECT_FLOAT_EQ(Game::UpgradeValues::CurrentIncomeValue, 1.2f);
    EXPECT_EQ(ReadSave().startUpgradeIncomeLevel, 1) << "the purchase is saved at once";
    EXPECT_EQ(ReadSave().score, balance - price);

    touchRoad();
    EXPECT_FALSE(panel->IsShown()) << "the run closes the panel";
    ASSERT_TRUE(RunUntil([&] { return CurrentLevel()->IsLevelEnd(); }, 30)) << "the second run ends";
    EXPECT_EQ(perWall(), 12) << "each wall pays 1.2 times as much";
    EXPECT_GT(perWall(), firstPerWall);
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
