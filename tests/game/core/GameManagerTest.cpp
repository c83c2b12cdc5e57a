/*
 * Runs a GameManager in a small world and checks what it saves and which level it shows. StartGame
 * builds the scene, and creating the manager performs the whole start-up, with LevelFlowBinder
 * restoring the level state from the save and loading the first level. From then on the save
 * record leads: a win or fail action updates it, and the hook before each load copies its index
 * into the level manager. For that reason the tests call the save action first and the load
 * second, then run enough frames for the fade.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "game/core/GameManager.h"
#include "game/core/GeneralHelper.h"
#include "game/core/IGameManagerEventBinder.h"
#include "game/core/Singleton.h"

namespace GameCoreTests {
namespace {

using Game::GameManager;

// The level parts of the start-up and level-manager bindings (their real versions come with the
// bindings themselves): restore the level state from the save, load the first level, and reapply the
// saved index before every level load.
class LevelFlowBinder : public VantorCore::IGameManagerEventBinder {
public:
    // Static because the tests register only the type and never hold the binder object. It
    // outlives a single test, so SetUp clears it.
    static inline std::vector<std::string> boundTo;

    void Bind(Engine::Component& state) override {
        // Any component other than a GameManager is ignored and leaves no name in boundTo, so the
        // list counts real bindings only.
        auto* gm = dynamic_cast<GameManager*>(&state);
        if (!gm) return;
        boundTo.push_back(state.Name());
        gm->OnInitializeEnd.Connect([gm](Engine::Component&) {
            Game::LevelManager* levels = gm->LevelManager();
            Game::ActiveSaveData* save = gm->ActiveSaveData();
            // The phase has to be set before the index, because SetCurrentLevelIndex clamps
            // against the list of the current phase. With two ordered and five random levels, a
            // saved random index of 3 would be cut to 1 if the flag came later.
            levels->SetIsRandom(save->isRandom);
            levels->SetPreviousLevelList(save->previousLevelIndexList);
            levels->SetCurrentLevelIndex(save->levelIndex);
            // The saved index is passed on as it was read, even when it is out of range. LoadLevel
            // itself brings it back into the list, which the damaged-save test below depends on.
            levels->LoadLevel(levels->PlaySpecificLevel() ? levels->LevelToPlay() : save->levelIndex);
        });
        // The two copies go in opposite directions: the save owns the index, the level manager
        // owns the queue of recent levels. The index a win has just stored therefore reaches the
        // level manager here.
        gm->LevelManager()->OnBeforeLevelLoad.Connect([gm](Engine::Component&) {
            gm->LevelManager()->SetCurrentLevelIndex(gm->ActiveSaveData()->levelIndex);
            gm->ActiveSaveData()->SetPreviousLevelList(gm->LevelManager()->PreviousLevelList());
        });
    }
};

class GameManagerTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        LevelFlowBinder::boundTo.clear();
        // The registration must be in place before a test creates its GameManager, since binding
        // happens during that creation.
        VantorCore::Singleton::RegisterImplementations<VantorCore::IGameManagerEventBinder, LevelFlowBinder>();
    }
    void TearDown() override {
        // The registration is static and would outlive this fixture, so an empty list takes the
        // binder out again before the next test.
        VantorCore::Singleton::RegisterImplementations<VantorCore::IGameManagerEventBinder>({});
        CoreFixture::TearDown();
    }

    // The game scene: the managers first, the game manager last (it collects them when created).
    GameManager* StartGame(std::vector<std::string> ordered, std::vector<std::string> random, bool withFader = false) {
        // The templates are registered before the lists are moved into the level manager below,
        // and before the game manager is created, as its creation already loads a level.
        RegisterLevels(ordered);
        RegisterLevels(random);
        Engine::GameObject* managers = world->CreateObject("Managers");
        levels = managers->AddComponent<Game::LevelManager>();
        levels->SetLevelList(std::move(ordered));
        levels->SetRandomLevelList(std::move(random));
        ui = AddInterface();
        score = managers->AddComponent<Game::ScoreManager>();
        // Without the flag the fader member stays null, so only tests that pass true may read
        // fadeCount.
        if (withFader) fader = managers->AddComponent<TestFader>();
        // The start-up runs inside AddComponent, so when this returns the first level is loaded
        // and no frame is needed. A failed start throws from here.
        return world->CreateObject("GameManager")->AddComponent<GameManager>();
    }
    std::string Loaded() const {
        return levels->CurrentLevel() ? levels->CurrentLevel()->GetGameObject().Name() : "<none>";
    }
    // Time is counted in frames of 1/60 s, so 30 frames are half a second and 60 are one second.
    void Frames(int n) { world->RunFrames(n, 1.0f / 60.0f); }
    // Long enough for the screens' fader to cover the screen (0.5 s) and the load behind it.
    void FramesThroughFade() { Frames(40); }

    // These pointers are filled in by StartGame and do not own anything; the objects belong to the
    // world. A test that replaces the world has to assign levels again before it calls Loaded.
    Game::LevelManager* levels = nullptr;
    Game::UIManager* ui = nullptr;
    Game::ScoreManager* score = nullptr;
    TestFader* fader = nullptr;
};

// Starts with no save file on disk, so the record must come from its defaults and be written
// during start-up, before any win or fail.
TEST_F(GameManagerTest, FreshInstallCreatesAndWritesTheSaveAndLoadsTheFirstLevel) {
    GameManager* gm = StartGame({"G/0", "G/1"}, {"G/R0"});
    ASSERT_NE(gm->ActiveSaveData(), nullptr);
    EXPECT_EQ(gm->ActiveSaveData()->levelNumber, 0);
    EXPECT_EQ(gm->ActiveSaveData()->levelIndex, 0);
    EXPECT_TRUE(std::filesystem::exists(SavePath()));
    EXPECT_EQ(Loaded(), "G/0");
    EXPECT_TRUE(gm->IsInitialized());
    EXPECT_TRUE(ui->tutorialObj->ActiveSelf()) << "a fresh level shows the steering hint";
    // Comparing the whole list proves both that the binder saw the manager's object and that it
    // was bound exactly once.
    EXPECT_EQ(LevelFlowBinder::boundTo, (std::vector<std::string>{"GameManager"}));
    EXPECT_EQ(Engine::Time::TargetFrameRate(), 60);
    ASSERT_NE(gm->Transitions(), nullptr);
    EXPECT_EQ(gm->StateMachine().CurrentState(), gm->Transitions()->First().get());
    EXPECT_EQ(VantorCore::Singleton::Get<GameManager>(), gm);
    EXPECT_EQ(LevelFlowBinder::boundTo.size(), 1u) << "handing the manager out again does not bind again";
}

// The row with neither manager also fixes the order of the checks: the level manager is looked for
// first, so its message is the one reported.
TEST_F(GameManagerTest, MissingRequiredManagersStopTheStart) {
    struct Case {
        bool withLevels;
        bool withUi;
        const char* message;
    };
    const std::vector<Case> table = {{false, true, "Level Manager cannot be null"},
                                     {true, false, "UI Manager cannot be null"},
                                     {false, false, "Level Manager cannot be null"}};
    for (const auto& c : table) {
        // The singletons are dropped before the world, so that no registered manager is left
        // pointing into a world that is gone when the next row starts.
        VantorCore::Singleton::RemoveAll();
        world.reset();
        world = std::make_unique<Engine::World>();
        Engine::GameObject* managers = world->CreateObject("Managers");
        if (c.withLevels) managers->AddComponent<Game::LevelManager>();
        if (c.withUi) AddInterface();
        try {
            world->CreateObject("GameManager")->AddComponent<GameManager>();
            // ADD_FAILURE records the failure and goes on, whereas FAIL would return and skip the
            // remaining rows.
            ADD_FAILURE() << "expected: " << c.message;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// Three ordered levels are followed by two random ones. Wins 1 and 2 move the index to 1 and 2;
// win 3 runs past the ordered list, sets isRandom and restarts the index at 0. After that the
// index goes 0, 1, 0, 1, while levelNumber keeps counting wins up to 6.
TEST_F(GameManagerTest, ProgressRunsThroughTheOrderedListIntoTheRandomCycle) {
    GameManager* gm = StartGame({"S/0", "S/1", "S/2"}, {"S/R0", "S/R1"});
    ASSERT_EQ(Loaded(), "S/0");
    struct Step {
        const char* level;
        int levelIndex;
        bool isRandom;
    };
    const std::vector<Step> expected = {{"S/1", 1, false}, {"S/2", 2, false}, {"S/R0", 0, true},
                                        {"S/R1", 1, true}, {"S/R0", 0, true}, {"S/R1", 1, true}};
    int won = 0;
    for (const auto& step : expected) {
        // The win action moves the index in the save, and the load then reads it through the hook.
        // Swapping the two calls would load from the index before the win.
        gm->ExecuteWinCaseSaveActions();
        ++won;
        gm->LoadNextLevel();
        FramesThroughFade();
        EXPECT_EQ(Loaded(), step.level) << "after win " << won;
        EXPECT_EQ(gm->ActiveSaveData()->levelIndex, step.levelIndex) << "after win " << won;
        EXPECT_EQ(gm->ActiveSaveData()->isRandom, step.isRandom) << "after win " << won;
        EXPECT_EQ(gm->ActiveSaveData()->levelNumber, won);
    }
    const std::string file = ReadBytes(SavePath());
    // The two keys are neighbours in the file, so a single search checks both: six wins, and index
    // 1 for the last random level.
    EXPECT_NE(file.find("\"levelNumber\":6,\"levelIndex\":1,"), std::string::npos) << file;
}

// The random index climbs to 3 although the ordered list has one entry, so a clamp against the
// wrong list would stop the run at "W/R0". Wins 1 to 4 play the four random levels and win 5 wraps
// back to the first.
TEST_F(GameManagerTest, RandomListLongerThanTheOrderedOneIsPlayedThrough) {
    GameManager* gm = StartGame({"W/0"}, {"W/R0", "W/R1", "W/R2", "W/R3"});
    // The level from the start-up is noted first, so six wins give seven names.
    std::vector<std::string> played{Loaded()};
    for (int i = 0; i < 6; ++i) {
        gm->ExecuteWinCaseSaveActions();
        gm->LoadNextLevel();
        FramesThroughFade();
        played.push_back(Loaded());
    }
    EXPECT_EQ(played, (std::vector<std::string>{"W/0", "W/R0", "W/R1", "W/R2", "W/R3", "W/R0", "W/R1"}));
}

TEST_F(GameManagerTest, FailReplaysTheLevelAndSavesTheMoney) {
    GameManager* gm = StartGame({"F/0", "F/1"}, {"F/R0"}, /*withFader=*/true);
    gm->ExecuteWinCaseSaveActions();
    gm->LoadNextLevel();
    Frames(60);
    ASSERT_EQ(Loaded(), "F/1");
    // Only the move to the next level has faded so far; the first load during start-up does not
    // count as one.
    EXPECT_EQ(fader->fadeCount, 1);

    // The score is set on the ScoreManager, and the fail action has to carry it into the record
    // and the file. Index and level number stay at 1, as a fail makes no progress.
    score->SetScore(321);
    gm->ExecuteFailCaseSaveActions();
    EXPECT_EQ(gm->ActiveSaveData()->levelIndex, 1);
    EXPECT_EQ(gm->ActiveSaveData()->levelNumber, 1);
    EXPECT_EQ(gm->ActiveSaveData()->score, 321);
    EXPECT_NE(ReadBytes(SavePath()).find("\"levelNumber\":1,\"levelIndex\":1,\"score\":321,"), std::string::npos);

    // The replayed level has the same name as the old one, so only the identity of its object can
    // show that it was really loaded again.
    Engine::GameObject* before = &levels->CurrentLevel()->GetGameObject();
    gm->LoadRestartLevel();
    EXPECT_EQ(fader->fadeCount, 2) << "the restart fades at once";
    // The load waits for the fade-in plus the hold (0.75 s here), counted in frames of 1/60 s.
    Frames(30);
    EXPECT_EQ(&levels->CurrentLevel()->GetGameObject(), before) << "still covered by the fade";
    // This makes 60 frames or 1 s in all, past the 0.75 s wait; the first 30 frames were only 0.5
    // s.
    Frames(30);
    EXPECT_EQ(Loaded(), "F/1");
    EXPECT_NE(&levels->CurrentLevel()->GetGameObject(), before);
}

TEST_F(GameManagerTest, PlayingASpecificLevelSavesNothing) {
    RegisterLevel("Sp/X");
    GameManager* gm = StartGame({"Sp/0", "Sp/1"}, {"Sp/R0"});
    // Switched on after the start, so the normal start-up has already written the save that is
    // captured below.
    levels->SetPlaySpecificLevel(true);
    levels->SetLevelToPlay(1);
    const std::string before = ReadBytes(SavePath());
    // A score of 50 gives both save actions something to write, so a save that slipped through
    // would show up in the byte comparison.
    score->SetScore(50);
    gm->ExecuteWinCaseSaveActions();
    gm->ExecuteFailCaseSaveActions();
    EXPECT_EQ(gm->ActiveSaveData()->levelNumber, 0);
    EXPECT_EQ(ReadBytes(SavePath()), before);
    // LevelToPlay is 1, so the load ends at "Sp/1" even though the win before it was not recorded.
    gm->LoadNextLevel();
    FramesThroughFade();
    EXPECT_EQ(Loaded(), "Sp/1");
}

// Negative indices fall back to the first level of the phase's list, so -3 gives "D/0" and, with
// isRandom, -2 gives "D/R0". An index past the end gives the last one: 57 in a random list of two
// gives "D/R1".
TEST_F(GameManagerTest, DamagedNegativeSavedIndexPlaysTheFirstLevelOfItsPhase) {
    struct Case {
        const char* save;
        const char* level;
    };
    const std::vector<Case> table = {
        {R"({"levelNumber":2,"levelIndex":-3})", "D/0"},
        {R"({"levelNumber":9,"levelIndex":-2,"isRandom":true})", "D/R0"},
        {R"({"levelNumber":9,"levelIndex":57,"isRandom":true})", "D/R1"},
    };
    RegisterLevels({"D/0", "D/1", "D/R0", "D/R1"});
    for (const auto& c : table) {
        // Each row needs a new start-up. The binder registered in SetUp is not registered again,
        // so the rows rely on RemoveAll leaving that registration in place.
        VantorCore::Singleton::RemoveAll();
        world.reset();
        world = std::make_unique<Engine::World>();
        // The save has to be on disk before the manager is created, because it is read during that
        // creation.
        WriteBytes(SavePath(), c.save);
        Engine::GameObject* managers = world->CreateObject("Managers");
        levels = managers->AddComponent<Game::LevelManager>();
        levels->SetLevelList({"D/0", "D/1"});
        levels->SetRandomLevelList({"D/R0", "D/R1"});
        AddInterface();
        GameManager* gm = world->CreateObject("GameManager")->AddComponent<GameManager>();
        EXPECT_EQ(Loaded(), c.level) << c.save;
        // The next win continues from a valid index.
        gm->ExecuteWinCaseSaveActions();
        EXPECT_GE(gm->ActiveSaveData()->levelIndex, 0) << c.save;
    }
}

// With 10 ordered and 5 random levels, a saved number of 16 means level 17. Including the first
// random cycle, 17 - 10 = 7 levels are passed and the division is 7 / 5 + 1 = 2. Without it,
// counting starts after 15, which leaves 2 passed and division 1. Level 13 has not reached 15, so
// that row returns false with division 0.
TEST_F(GameManagerTest, RandomDivisionValueAndNumber) {
    std::vector<std::string> ordered, random;
    for (int i = 0; i < 10; ++i) ordered.push_back("Dv/" + std::to_string(i));
    for (int i = 0; i < 5; ++i) random.push_back("Dv/R" + std::to_string(i));
    GameManager* gm = StartGame(ordered, random);
    int32_t ordCount = 0, randCount = 0;
    gm->GetLevelListCounts(ordCount, randCount);
    EXPECT_EQ(ordCount, 10);
    EXPECT_EQ(randCount, 5);

    struct Case {
        bool isRandom;
        int savedLevelNumber;
        bool include;
        bool result;
        int division;
        int levelNumber;
        int passed;
    };
    const std::vector<Case> table = {
        {true, 16, true, true, 2, 17, 7},  {true, 16, false, true, 1, 17, 2}, {true, 12, true, true, 1, 13, 3},
        {true, 12, false, false, 0, 13, 0}, {true, 9, true, true, 1, 10, 0},  {true, 24, false, true, 3, 25, 10},
        {false, 30, true, false, 0, 0, 0},
    };
    for (const auto& c : table) {
        gm->ActiveSaveData()->isRandom = c.isRandom;
        gm->ActiveSaveData()->levelNumber = c.savedLevelNumber;
        // The start value -1 occurs in no expected row, so an output the method failed to write
        // would be noticed, even where false is returned with zeros.
        int32_t division = -1, number = -1, passed = -1;
        const bool result = gm->CheckRandomLevelDivisionValueAndNumber(division, number, passed, c.include);
        EXPECT_EQ(result, c.result) << c.savedLevelNumber << (c.include ? " with" : " without");
        EXPECT_EQ(division, c.division) << c.savedLevelNumber << (c.include ? " with" : " without");
        EXPECT_EQ(number, c.levelNumber) << c.savedLevelNumber;
        EXPECT_EQ(passed, c.passed) << c.savedLevelNumber << (c.include ? " with" : " without");
    }
}

// Minimum and maximum are both 3, so the factor is 3 at any number of played levels and a scale
// applied by mistake would change each value except 0.
TEST_F(GameManagerTest, ScalingPassesNumbersThroughInTheOrderedPhase) {
    SetRemote({"v0_use_percent_random_scale=true", "v0_auto_random_multiplier_min_value=3",
               "v0_auto_random_multiplier_max_value=3"});
    GameManager* gm = StartGame({"Sc/0"}, {"Sc/R0"});
    ASSERT_FALSE(levels->IsRandom());
    for (int value : {0, 1, 7, -4, 1000}) {
        EXPECT_EQ(Game::GeneralHelper::ConvertToScaledScore(value, *gm, false), value);
        EXPECT_EQ(Game::GeneralHelper::ConvertToScaledScore(value, *gm, true), value);
    }
    EXPECT_FALSE(gm->IsAutomatedRandomScaleCurve());

    // In the random phase the same remote settings do scale (so the passthrough above is the phase's doing).
    levels->SetIsRandom(true);
    EXPECT_EQ(Game::GeneralHelper::ConvertToScaledScore(7, *gm), 21);
    EXPECT_TRUE(gm->IsAutomatedRandomScaleCurve());
}

// The factor is 1 + 2 x played / 100: 1.2 at 10, 1.5 at 25, 2 at 50 and 2.8 at 90. The percent
// scale multiplies and rounds down, the flat one adds the factor and rounds to the nearest. An
// exclusion needs both the remote flag and canExclude, as the two rows with results 10 and 20
// show.
TEST_F(GameManagerTest, RandomPhaseScalingFollowsTheRemoteFlags) {
    struct Case {
        std::vector<std::string> remote;
        int played;
        int value;
        bool canExclude;
        int expected;
    };
    // Factor curve from 1 at 0 played levels to 3 at 100 (a straight line between two auto keys).
    const std::vector<std::string> curve = {"v0_auto_random_multiplier_min_value=1",
                                            "v0_auto_random_multiplier_max_value=3",
                                            "v0_auto_random_multiplier_max_level=100"};
    // The row's own flags stay in front of the curve settings, so remote.front() in the failure
    // message names what is special about the row.
    auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.end(), curve.begin(), curve.end());
        return extra;
    };
    const std::vector<Case> table = {
        {with({}), 50, 10, false, 10},                                            // neither scale on
        {with({"v0_use_percent_random_scale=true"}), 50, 10, false, 20},          // 2 x 10
        {with({"v0_use_percent_random_scale=true"}), 25, 3, false, 4},            // floor(1.5 x 3)
        {with({"v0_use_percent_random_scale=true"}), 500, 10, false, 30},         // held at the last key
        {with({"v0_use_flat_add_random_scale=true"}), 10, 3, false, 4},           // round(1.2 + 3)
        {with({"v0_use_flat_add_random_scale=true"}), 90, 3, false, 6},           // round(2.8 + 3)
        {with({"v0_use_flat_add_random_scale=true"}), 50, -3, false, -1},         // round(2 - 3)
        {with({"v0_use_percent_random_scale=true", "v0_enable_auto_scale_excludes=true"}), 50, 10, true, 10},
        {with({"v0_use_percent_random_scale=true", "v0_enable_auto_scale_excludes=true"}), 50, 10, false, 20},
        {with({"v0_use_percent_random_scale=true", "v0_enable_auto_random_multiplier=false"}), 50, 10, false, 10},
    };
    RegisterLevels({"Rs/0", "Rs/R0"});
    for (const auto& c : table) {
        VantorCore::Singleton::RemoveAll();
        world.reset();
        world = std::make_unique<Engine::World>();
        SetRemote(c.remote);
        Engine::GameObject* managers = world->CreateObject("Managers");
        levels = managers->AddComponent<Game::LevelManager>();
        levels->SetLevelList({"Rs/0"});
        levels->SetRandomLevelList({"Rs/R0"});
        AddInterface();
        GameManager* gm = world->CreateObject("GameManager")->AddComponent<GameManager>();
        // Scaling takes the phase from the level manager, so it is enough to set it there, with no
        // random level loaded.
        levels->SetIsRandom(true);
        gm->ActiveSaveData()->playedRandomLevelCount = c.played;
        EXPECT_EQ(Game::GeneralHelper::ConvertToScaledScore(c.value, *gm, c.canExclude), c.expected)
            << "played " << c.played << " value " << c.value << " remote " << c.remote.front();
    }
}

// The level does not open the screens itself; each request must arrive as an event of the
// interface. Two fail requests give two events, so repeated requests are not merged.
TEST_F(GameManagerTest, LevelAsksTheInterfaceForTheEndScreens) {
    StartGame({"E/0"}, {"E/R0"});
    ASSERT_NE(levels->CurrentLevel(), nullptr);
    int wins = 0;
    int fails = 0;
    ui->OnWinCase.Connect([&](Engine::Component&) { ++wins; });
    ui->OnFailCase.Connect([&](Engine::Component&) { ++fails; });
    levels->CurrentLevel()->FireLevelWinCase();
    levels->CurrentLevel()->FireLevelFailCase();
    levels->CurrentLevel()->FireLevelFailCase();
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(fails, 2);
}

}  // namespace
}  // namespace GameCoreTests
