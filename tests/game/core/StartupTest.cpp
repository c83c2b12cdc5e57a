/*
 * Checks how an older save is brought up to the current version and how the whole game scene
 * starts. The migration tests call Run directly on a save, with list sizes and a preference store
 * of their own. The scene tests build the managers, interface and GameManager in a world, run
 * frames, tap the buttons and compare the managers' state with the text of the save file. Order
 * matters there: binders and levels are registered first, managers are created before the
 * GameManager, and a screen needs a frame of layout before it can be tapped.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "TestSupport.h"
#include "engine/core/Application.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameManager.h"
#include "game/core/Singleton.h"
#include "game/core/bindings/GameManagerEventBinders.h"
#include "game/core/bindings/StartupMigration.h"
#include "game/presentation/camera/CameraManager.h"
#include "game/presentation/camera/CameraPrefabs.h"
#include "game/presentation/effects/Coin.h"
#include "game/presentation/effects/CoinPrefab.h"
#include "game/presentation/effects/PoolManager.h"
#include "game/presentation/sound/HapticManager.h"
#include "game/presentation/sound/SettingsManager.h"
#include "game/presentation/sound/SoundPrefabs.h"

namespace GameCoreTests {
namespace {

using Game::ActiveSaveData;
using Game::GameManager;
namespace Migration = Game::StartupMigration;

// The table holds both sides of each step: the count rises at 20, 30, 50, 80 and 120 and then
// stays at 5, as 5000 shows. Level number 35 gives 2 because it lies between 30 and 49.
TEST(StartupMigrationTest, BonusEndCountFollowsTheLevelNumberTable) {
    const std::vector<std::pair<int, int>> table = {{1, 0},   {19, 0},  {20, 1},  {29, 1}, {30, 2},
                                                    {35, 2},  {49, 2},  {50, 3},  {79, 3}, {80, 4},
                                                    {119, 4}, {120, 5}, {5000, 5}};
    for (const auto& [levelNumber, count] : table)
        EXPECT_EQ(Migration::BonusEndCountForLevelNumber(levelNumber), count) << levelNumber;
}

class MigrationTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // A store with its own file keeps the old keys written by these tests out of the shared
        // PreferenceStore::Instance().
        store = std::make_unique<Engine::PreferenceStore>(dataFolder / "migration-prefs.json");
    }
    std::unique_ptr<Engine::PreferenceStore> store;
    Engine::PreferenceStore& prefs() { return *store; }
    // Five ordered and three random levels, so random indexes run from 0 to 2. The expected
    // indexes and played counts below follow from these sizes.
    const Migration::Lists lists{5, 3};
};

TEST_F(MigrationTest, AFreshInstallOnlyStampsTheVersion) {
    ActiveSaveData save;
    EXPECT_TRUE(Migration::Run(save, lists, prefs(), "2.0"));
    ActiveSaveData expected;
    expected.gameVersion = "2.0";
    // Comparing the full JSON catches a change to any serialised field, not just the ones a test
    // would think to list.
    EXPECT_EQ(Engine::ToJson(save), Engine::ToJson(expected));
    EXPECT_FALSE(Migration::Run(save, lists, prefs(), "2.0")) << "the same version changes nothing";
}

TEST_F(MigrationTest, AnUpdateFillsTheBonusEndCountAndRepairsTheRandomIndex) {
    ActiveSaveData save;
    save.gameVersion = "1.0";
    save.levelNumber = 35;
    save.isRandom = true;
    save.levelIndex = 3;  // past a random list of 3
    Migration::Run(save, lists, prefs(), "2.0");
    EXPECT_EQ(save.levelEndCompleteCount, 2);
    // Index 3 is one past the end of the three random levels, so it goes back to 0.
    EXPECT_EQ(save.levelIndex, 0);

    // Level number 120 would give 5 by the table, but a count that is already set is left alone.
    // No version is set here, and the default differs from 2.0, so the migration does run.
    ActiveSaveData counted;
    counted.levelNumber = 120;
    counted.levelEndCompleteCount = 1;  // already counted: kept
    Migration::Run(counted, lists, prefs(), "2.0");
    EXPECT_EQ(counted.levelEndCompleteCount, 1);
}

TEST_F(MigrationTest, TheOlderProductIsImportedOnlyWhenItsKeysExist) {
    // The store holds no old keys at this point, so the import must stay out. Reading absent
    // values into the save would wipe this player's money and upgrade.
    ActiveSaveData untouched;
    untouched.score = 900;  // a level-0 player of this product with money of their own
    untouched.startUpgradeIncomeLevel = 2;
    Migration::Run(untouched, lists, prefs(), "2.0");
    EXPECT_EQ(untouched.score, 900);
    EXPECT_EQ(untouched.startUpgradeIncomeLevel, 2);

    struct Case {
        int activeLevel;
        bool isRandom;
        int levelIndex;
        int levelNumber;
        int played;
    };
    // The rows fit levelNumber = activeLevel - 1. Below an active level of 5 the index equals that
    // number. From 5 on, the index is the number modulo the 3 random levels, and the played count
    // is the number minus 5, held at 0. So 9 gives number 8, index 8 % 3 = 2 and played 8 - 5 = 3,
    // while 5 gives number 4, index 1 and a played count of -1 raised to 0.
    const std::vector<Case> table = {
        {1, false, 0, 0, 0},  // the very first level
        {3, false, 2, 2, 0},  //
        {5, true, 1, 4, 0},   // at the ordered count: random phase, never a negative played count
        {9, true, 2, 8, 3},   //
        {0, false, 0, 0, 0},  // nonsense below 1 counts as 1
    };
    for (const Case& c : table) {
        // The keys are written anew for each row, so no row depends on what the previous run left
        // in the store.
        prefs().SetInt(Migration::OldLevelKey, c.activeLevel);
        prefs().SetInt(Migration::OldCashKey, 1234);
        prefs().SetInt(Migration::OldLevelUpgradeKey, 4);
        prefs().SetInt(Migration::OldIncomeUpgradeKey, 6);
        ActiveSaveData save;
        ASSERT_TRUE(Migration::Run(save, lists, prefs(), "2.0"));
        EXPECT_EQ(save.isRandom, c.isRandom) << c.activeLevel;
        EXPECT_EQ(save.levelIndex, c.levelIndex) << c.activeLevel;
        EXPECT_EQ(save.levelNumber, c.levelNumber) << c.activeLevel;
        EXPECT_EQ(save.playedRandomLevelCount, c.played) << c.activeLevel;
        EXPECT_EQ(save.score, 1234);
        EXPECT_EQ(save.startUpgradeLevelValueLevel, 4);
        EXPECT_EQ(save.startUpgradeIncomeLevel, 6);
    }
}

// The whole start of the game scene with the real binders, screens and money, and a level that is
// won and failed through the screens' buttons.
class StartupTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        Game::RegisterGameManagerEventBinders();
        RegisterLevels({"St/0", "St/1", "St/R0"});
    }
    void TearDown() override {
        // The binder table is static and outlives the world, so it is emptied here to keep the
        // real binders out of other tests.
        VantorCore::Singleton::RegisterImplementations<VantorCore::IGameManagerEventBinder>({});
        CoreFixture::TearDown();
    }
    // Builds the scene and fills the levels, score and ui members, which are null before the first
    // call. Tests that need further managers add them before calling this.
    GameManager* StartGameScene() {
        Engine::GameObject* managers = world->CreateObject("Managers");
        levels = managers->AddComponent<Game::LevelManager>();
        levels->SetLevelList({"St/0", "St/1"});
        levels->SetRandomLevelList({"St/R0"});
        score = managers->AddComponent<Game::ScoreManager>();
        ui = AddInterface();
        // Created last because it collects the other managers when it wakes, so they have to exist
        // by then.
        GameManager* gm = world->CreateObject("GameManager")->AddComponent<GameManager>();
        Frames(2);  // the screens are laid out and drawn once
        return gm;
    }
    void Frames(int n) { world->RunFrames(n, 1.0f / 60.0f); }
    // Goes through the UiSystem, pressing and releasing pointer 0 at the button's centre, instead
    // of calling a click handler. A failed ASSERT leaves this helper but not the calling test.
    void Tap(Engine::Ui::Button* button) {
        ASSERT_NE(button, nullptr);
        const auto* rect = button->GetComponent<Engine::Ui::RectTransform>();
        // Without a layout there is no screen rectangle to aim at, so a frame must run between
        // showing a screen and tapping it.
        ASSERT_TRUE(rect && rect->LaidOut());
        auto& system = world->System<Engine::Ui::UiSystem>();
        system.PointerDown(0, rect->ScreenRect().Center());
        system.PointerUp(0, rect->ScreenRect().Center());
    }
    std::string Loaded() const {
        return levels->CurrentLevel() ? levels->CurrentLevel()->GetGameObject().Name() : "<none>";
    }
    // Reads the file and not the save in memory, so it shows what has really been written so far.
    std::string SavedText() const { return ReadBytes(SavePath()); }

    Game::LevelManager* levels = nullptr;
    Game::ScoreManager* score = nullptr;
    Game::UIManager* ui = nullptr;
};

TEST_F(StartupTest, AFreshDataFolderStartsAtTheFirstLevelWithAFreshSave) {
    GameManager* gm = StartGameScene();
    EXPECT_EQ(Loaded(), "St/0");
    ASSERT_NE(gm->ActiveSaveData(), nullptr);
    EXPECT_EQ(gm->ActiveSaveData()->gameVersion, Engine::Application::Version());
    EXPECT_NE(SavedText().find("\"gameVersion\":\"" + Engine::Application::Version() + "\""),
              std::string::npos)
        << SavedText();
    // The label counts from 1 while levelNumber counts from 0.
    EXPECT_EQ(ui->levelNumberText->Text(), ui->prefixLevelText + "1");
    EXPECT_TRUE(ui->InGameUI->ActiveSelf());
}

TEST_F(StartupTest, WinningAndFailingThroughTheButtonsAdvanceOrReplayTheLevelAndSave) {
    GameManager* gm = StartGameScene();
    score->IncreaseScore(40);
    EXPECT_EQ(ui->gameScoreText->Text(), "40") << "the money label follows every change";

    // A win: the level saves, the win screen's next button fades and loads the next level.
    gm->ExecuteWinCaseSaveActions();
    ui->ShowWinCase();
    Frames(1);
    Tap(ui->nextLevelButton.Get());
    // Sixty frames are one second of game time, in which the fade has to finish and the next level
    // has to load.
    Frames(60);
    EXPECT_EQ(Loaded(), "St/1");
    // Both level fields have moved from 0 to 1. The comma after 40 in the searched text keeps a
    // score such as 400 from matching.
    EXPECT_NE(SavedText().find("\"levelNumber\":1,\"levelIndex\":1,\"score\":40,"), std::string::npos)
        << SavedText();
    EXPECT_EQ(ui->levelNumberText->Text(), ui->prefixLevelText + "2");

    // A failure saves the money and the restart button replays the same level behind the fade.
    Engine::GameObject* before = &levels->CurrentLevel()->GetGameObject();
    score->IncreaseScore(5);
    ui->ShowFailCase();
    // Checked before another frame runs: the save is written by the time ShowFailCase returns,
    // with 40 + 5 = 45 and the level unchanged.
    EXPECT_NE(SavedText().find("\"levelNumber\":1,\"levelIndex\":1,\"score\":45,"), std::string::npos)
        << SavedText();
    Frames(1);
    Tap(ui->restartButton.Get());
    Frames(60);
    EXPECT_EQ(Loaded(), "St/1");
    // The name is the same but the object is another, so the level was loaded again and not left
    // running. The old address is compared, not read, since that object may be gone.
    EXPECT_NE(&levels->CurrentLevel()->GetGameObject(), before);
    EXPECT_EQ(score->LevelScore(), 0) << "every level load starts the level money again";
    EXPECT_EQ(score->GameScore(), 45);
}

TEST_F(StartupTest, TheHapticButtonTogglesHapticsAndItsTintAndTheRecordFollows) {
    Engine::GameObject* extra = world->CreateObject("Haptics");
    auto* haptic = extra->AddComponent<Game::HapticManager>();
    GameManager* gm = StartGameScene();
    Engine::Ui::Button* button = ui->HapticButton();
    ASSERT_NE(button, nullptr);
    // The tint goes on the icon; the disc behind it keeps the HUD colour, as the gear's does.
    Engine::Ui::Image* image = ui->HapticButtonImage();
    ASSERT_NE(image, nullptr);
    auto* disc = button->GetComponent<Engine::Ui::Image>();
    ASSERT_NE(disc, nullptr);
    EXPECT_NE(image, disc);
    const Engine::Color discColour = disc->color;
    ASSERT_NE(ui->settingsButton.Get(), nullptr);
    EXPECT_EQ(discColour, ui->settingsButton->GetComponent<Engine::Ui::Image>()->color) << "the gear's disc";
    EXPECT_EQ(image->color, Engine::Colors::White) << "vibration is on at the start";
    EXPECT_FALSE(haptic->IsDisable);
    const std::string savedBefore = SavedText();

    Tap(button);
    EXPECT_TRUE(haptic->IsDisable);
    // One tap has to reach three places: the manager, the save in memory and the tint of the icon.
    EXPECT_TRUE(gm->ActiveSaveData()->hapticDisabled);
    EXPECT_EQ(image->color, Engine::Colors::Gray);
    EXPECT_EQ(SavedText(), savedBefore) << "the switch is written with the next save, not at once";

    Frames(1);
    Tap(button);
    EXPECT_FALSE(haptic->IsDisable);
    EXPECT_FALSE(gm->ActiveSaveData()->hapticDisabled);
    EXPECT_EQ(image->color, Engine::Colors::White);
    EXPECT_EQ(disc->color, discColour);
}

// The game scene's camera rig and pools are the game manager's own: it collects them when it
// wakes, and handing them out the first time fills the pools and starts the camera's state machine.
TEST_F(StartupTest, TheGameManagerHoldsTheCameraAndPoolManagersAndStartsThem) {
    Game::CoinPrefab::Register();
    Game::CameraPrefabs::Register();
    struct Unregister {
        // A destructor also runs when a failed ASSERT returns early, so the registered prefabs do
        // not leak into other tests.
        ~Unregister() {
            Engine::Prefabs::Unregister(Game::CoinPrefab::PrefabName);
            Engine::Prefabs::Unregister(Game::CameraPrefabs::Rig);
        }
    } unregister;
    auto* pool = world->CreateObject("Pools")->AddComponent<Game::PoolManager>();
    Game::CoinPrefab::AddPool(*pool, 4);
    Engine::GameObject* rig = Engine::Instantiate(Game::CameraPrefabs::Rig);
    ASSERT_NE(rig, nullptr);
    auto* camera = rig->GetComponentInChildren<Game::CameraManager>();
    ASSERT_NE(camera, nullptr);
    // Neither manager is initialised before the scene starts, so the state seen afterwards is the
    // work of the start-up.
    ASSERT_FALSE(pool->IsInitialized());
    ASSERT_FALSE(camera->IsInitialized());

    GameManager* gm = StartGameScene();
    EXPECT_EQ(gm->PoolManager(), pool);
    EXPECT_EQ(gm->CameraManager(), camera);
    EXPECT_TRUE(pool->IsInitialized());
    const Game::PoolObject* coins = pool->FindPool(std::type_index(typeid(Game::Coin)));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->InactiveObjects().size(), 4u) << "filled at start-up";
    EXPECT_TRUE(camera->IsInitialized());
    EXPECT_EQ(camera->VirtualCameraList().size(), static_cast<size_t>(Game::CameraStateCount));
}

// The game ships its settings panel: the start-up finds it although it waits hidden in the
// interface's settings holder, and the vibration switch is then the panel's alone.
TEST_F(StartupTest, TheSettingsPanelIsWiredAtStartAndTheHudHasNoSecondHapticSwitch) {
    // This registration is the difference from the haptic button test above: with a settings panel
    // available, the HUD gets no vibration switch of its own.
    Game::SoundPrefabs::Register();
    struct Unregister {
        ~Unregister() { Game::SoundPrefabs::Unregister(); }
    } unregister;
    auto* haptic = world->CreateObject("Haptics")->AddComponent<Game::HapticManager>();
    GameManager* gm = StartGameScene();
    ASSERT_NE(ui->settings.Get(), nullptr);
    // The true argument includes inactive objects; the panel is hidden, so a search of active ones
    // would miss it.
    auto* panel = ui->settings->GetComponentInChildren<Game::SettingsManager>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->GetGameObject().ActiveInHierarchy()) << "shown only when the gear opens it";
    EXPECT_EQ(gm->SettingsManager(), panel);
    EXPECT_EQ(ui->HapticButton(), nullptr);
    EXPECT_EQ(ui->InGameUI->GetTransform().Find("HapticButton"), nullptr);

    const bool before = haptic->IsDisable;
    panel->HapticButtonClicked();
    EXPECT_NE(haptic->IsDisable, before) << "the panel's switch reaches the haptic manager";
    panel->HapticButtonClicked();
    EXPECT_EQ(haptic->IsDisable, before);
}

TEST_F(StartupTest, TheSameVersionStartsWithoutMigratingAndKeepsTheSave) {
    StartGameScene();
    // Acts out quitting and starting again on the same data folder. The old world is destroyed
    // first, because the assignment alone would build the second while the first still lived.
    // RemoveAll keeps entries cached for the old scene from reaching the new one. Until
    // StartGameScene runs again, levels, score and ui still hold addresses from the first scene.
    world.reset();
    VantorCore::Singleton::RemoveAll();
    world = std::make_unique<Engine::World>();
    const std::string saved = SavedText();
    Engine::PreferenceStore::Instance().SetInt(Migration::OldCashKey, 777);  // ignored: not a new build
    StartGameScene();
    EXPECT_EQ(SavedText(), saved);
    // The old cash key is present, so an import would have shown up here as 777.
    EXPECT_EQ(score->GameScore(), 0);
}

}  // namespace
}  // namespace GameCoreTests
