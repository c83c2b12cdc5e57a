/*
 * Drives the game's screens through UIManager and checks what is shown, which events are raised
 * and in what order. Most tests instantiate the canvas prefab with MakeScreens, hook Record to the
 * manager's events, then change the game state, call a screen method or tap a button. Events land
 * in one shared list, so comparing that list checks both order and count. The state handler is
 * made before the screens, because the manager subscribes to it in its Start. Tests that loop over
 * cases clean up objects, singletons and events themselves, since the fixture does so only between
 * tests.
 */
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "PresentationFixture.h"
#include "engine/core/Prefabs.h"
#include "game/analytics/PublisherEvents.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateHandler.h"
#include "game/core/LevelManager.h"
#include "game/core/Singleton.h"
#include "game/economy/ScoreManager.h"
#include "game/presentation/ICosmeticRewardTrack.h"
#include "game/presentation/ISpinWheel.h"
#include "game/presentation/ShellPrefabs.h"
#include "game/presentation/UIManager.h"
#include "game/presentation/UiErrors.h"

namespace PresentationTests {
namespace {

using VantorCore::GameState;

// Stand-ins for the meter and the cosmetics, which arrive with their own features.
class FakeSpinWheel : public Engine::Component, public Game::ISpinWheel {
public:
    // Keeps each score instead of building anything, so a test can check both how often the wheel
    // was built and with what.
    void Build(int32_t levelScore) override { builds.push_back(levelScore); }
    void SetActive(bool active) override { GetGameObject().SetActive(active); }
    std::vector<int32_t> builds;
};

// Answers whatever the test puts in over, which decides whether the win screen treats the track as
// used up.
class FakeRewardTrack : public Engine::Component, public Game::ICosmeticRewardTrack {
public:
    bool CheckOverMaxLevel() const override { return over; }
    bool over = false;
};

// Writes analytics calls into a list owned by the test. Given the fixture's own event list, it
// shows whether a report came before or after a screen event. The list is held by reference and
// must outlive the publisher.
class RecordingPublisher : public Services::IPublisherAnalytics {
public:
    explicit RecordingPublisher(std::vector<std::string>& log) : log(log) {}
    void LevelStarted(int level, const Services::ParamBag*) override { log.push_back("started " + std::to_string(level)); }
    void LevelCompleted(int level, const Services::ParamBag*) override {
        log.push_back("completed " + std::to_string(level));
    }
    void LevelFailed(int level, const Services::ParamBag*) override { log.push_back("failed " + std::to_string(level)); }
    void CustomEvent(const std::string& name, int, const Services::ParamBag*) override { log.push_back(name); }
    std::vector<std::string>& log;
};

// Holds the state handler, the latest set of screens and the list of recorded events. The pointers
// are plain and owned by the world, so ui is stale once its canvas is destroyed and until
// MakeScreens runs again.
class UIManagerTest : public PresentationFixture {
protected:
    // The handler must exist before any screens run their first frame, as that is when they
    // subscribe to it.
    void SetUp() override {
        PresentationFixture::SetUp();
        states = world->CreateObject("State")->AddComponent<VantorCore::GameStateHandler>();
    }
    void TearDown() override {
        // A test may have set a publisher that lives on its own stack, so the wiring is dropped
        // before the next test can report through it.
        Game::PublisherEvents::ResetWiring();
        PresentationFixture::TearDown();
    }

    // Instantiates the canvas, initialises it and runs one frame. Without that frame the manager
    // would not yet follow state changes, and taps would have no layout to hit.
    Game::UIManager* MakeScreens() {
        Engine::GameObject* canvas = Engine::Instantiate(Game::ShellPrefabs::GameCanvas);
        EXPECT_NE(canvas, nullptr);
        ui = canvas->GetComponent<Game::UIManager>();
        ui->Initialize();
        Frames(1);  // Start subscribes to the state; the layout is drawn once
        return ui;
    }
    // Adds one listener to each event. Calling it twice on the same manager would record every
    // event twice, so it is called once per set of screens.
    void Record(Game::UIManager& m) {
        // Makes a listener that appends a fixed word. It keeps only the pointer to the word, which
        // is fine for string literals.
        auto note = [this](const char* what) {
            return [this, what](Engine::Component&) { events.emplace_back(what); };
        };
        m.OnNextButtonClicked.Connect(note("next"));
        m.OnRestartButtonClicked.Connect(note("restart"));
        m.OnWinCase.Connect(note("win"));
        m.OnFailCase.Connect(note("fail"));
        m.OnAnotherUI.Connect(note("another ui"));
        m.OnHapticButtonClicked.Connect(note("haptic"));
        m.OnLevelStarted.Connect(note("level started"));
    }
    // A missing object counts as not shown. The check covers the parents too, so an active child
    // of a hidden panel is also not shown.
    static bool Shown(const Engine::Ref<Engine::GameObject>& go) { return go && go->ActiveInHierarchy(); }
    static bool Shown(const Engine::Ref<Engine::Ui::Button>& b) { return b && b->GetGameObject().ActiveInHierarchy(); }

    VantorCore::GameStateHandler* states = nullptr;
    Game::UIManager* ui = nullptr;
    std::vector<std::string> events;
};

// Covers both ways to lack a fader: no object at all, and an object without the fader component.
// Each gives the same error and leaves the manager uninitialised.
TEST_F(UIManagerTest, InitializeNeedsAFaderOnTheFaderObject) {
    for (bool withFaderObject : {false, true}) {
        Engine::GameObject* go = world->CreateObject("Screens");
        auto* m = go->AddComponent<Game::UIManager>();
        if (withFaderObject) m->fader = world->CreateObject("NotAFader");
        try {
            m->Initialize();
            ADD_FAILURE() << "initialised without a fader";
        } catch (const VantorCore::MissingReferenceError& e) {
            EXPECT_STREQ(e.what(), "Fader not found! From UIManager!");
        }
        EXPECT_FALSE(m->IsInitialized());
    }
}

TEST_F(UIManagerTest, OpeningSettingsWithoutAPanelIsAnArgumentError) {
    MakeScreens();
    ui->settings = nullptr;
    try {
        ui->OpenSettings();
        ADD_FAILURE() << "opened settings that are not there";
    } catch (const VantorCore::ArgumentError& e) {
        EXPECT_EQ(e.ParamName(), "settings");
        EXPECT_STREQ(e.what(), "Settings doesn't in the ui and inspector");
    }
    // The error comes before the game is paused, so a failed opening leaves the state as it was.
    EXPECT_EQ(states->CurrentState(), GameState::Init);
}

// Store hides the panel and the gear. InGame brings both back and also puts the tutorial hint
// away, which is why the hint is checked as shown first.
TEST_F(UIManagerTest, TheStoreHidesThePanelAndTheGearAndTheRunBringsThemBack) {
    MakeScreens();
    ui->ShowInGameUI();
    ASSERT_TRUE(Shown(ui->tutorialObj));
    states->ChangeGameState(GameState::Store);
    EXPECT_FALSE(Shown(ui->InGameUI));
    EXPECT_FALSE(Shown(ui->settingsButton));
    states->ChangeGameState(GameState::InGame);
    EXPECT_TRUE(Shown(ui->InGameUI));
    EXPECT_TRUE(Shown(ui->settingsButton));
    EXPECT_FALSE(Shown(ui->tutorialObj));
    // Any other state shows them too and leaves the hint as it was.
    states->ChangeGameState(GameState::Store);
    states->ChangeGameState(GameState::Bonus);
    EXPECT_TRUE(Shown(ui->InGameUI));
    EXPECT_TRUE(Shown(ui->settingsButton));
    EXPECT_FALSE(Shown(ui->tutorialObj));
}

TEST_F(UIManagerTest, FinishingTakesTheLevelMoneyIntoTheWinLabel) {
    auto* score = world->CreateObject("Score")->AddComponent<Game::ScoreManager>();
    MakeScreens();
    score->IncreaseScore(120);
    // Bonus comes before Finished to show that the 120 already earned is not copied early.
    states->ChangeGameState(GameState::Bonus);
    EXPECT_EQ(ui->LevelScore(), 0);  // only the finish takes it
    states->ChangeGameState(GameState::Finished);
    EXPECT_EQ(ui->LevelScore(), 120);
    EXPECT_EQ(ui->levelScoreText->Text(), "120");
}

TEST_F(UIManagerTest, AfterDisablingTheManagerNoLongerFollowsTheState) {
    MakeScreens();
    ui->SetEnabled(false);
    states->ChangeGameState(GameState::Store);
    EXPECT_TRUE(Shown(ui->InGameUI));
    ui->SetEnabled(true);
    // The state is already Store, since the manager missed the change above. Setting it again has
    // to reach the manager now that it is enabled.
    states->ChangeGameState(GameState::Store);
    EXPECT_FALSE(Shown(ui->InGameUI));
}

// The win screen shows either its own panel or the progress root. With no track, or with one that
// is over its maximum level, the panel stays; with a track still running, the progress root takes
// its place.
TEST_F(UIManagerTest, WinScreenKeepsItsPanelOnlyWhenTheRewardTrackIsUsedUp) {
    struct Case {
        bool withTrack;
        bool trackOver;
        bool winPanelShown;
    };
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "track " << c.withTrack << " over " << c.trackOver);
        MakeScreens();
        Record(*ui);
        FakeRewardTrack* track = nullptr;
        if (c.withTrack) {
            track = world->CreateObject("Cosmetics")->AddComponent<FakeRewardTrack>();
            track->over = c.trackOver;
        }
        Engine::GameObject* progress = world->CreateObject("Progress");
        ui->progressRoot = progress;
        int progressRestarts = 0;
        // Counts how often the progress root is switched on, which the final active flag alone
        // would not tell.
        struct Watch : Engine::Component {
            int* count = nullptr;
            void OnEnable() override { ++*count; }
        };
        // Switched off before Watch is added, so OnEnable cannot run while count is still null,
        // and the count starts from 0.
        progress->SetActive(false);
        progress->AddComponent<Watch>()->count = &progressRestarts;
        auto* spin = world->CreateObject("Spin")->AddComponent<FakeSpinWheel>();
        ui->spinController = spin;

        ui->ShowInGameUI();
        // The wheel was active when created, so this shows that entering the level hides it.
        EXPECT_FALSE(spin->GetGameObject().ActiveSelf());
        EXPECT_FALSE(progress->ActiveSelf());
        auto* score = world->CreateObject("Score")->AddComponent<Game::ScoreManager>();
        score->IncreaseScore(75);
        // Called directly instead of through the state handler. It takes the 75 from the score
        // manager as the level score, which ShowWinCase then hands to the wheel.
        ui->CheckGameState(GameState::Finished);
        ui->ShowWinCase();

        EXPECT_EQ(events, std::vector<std::string>{"win"});
        EXPECT_FALSE(Shown(ui->InGameUI));
        EXPECT_FALSE(Shown(ui->gameOverPanel));
        EXPECT_EQ(Shown(ui->winPanel), c.winPanelShown);
        EXPECT_EQ(progress->ActiveSelf(), !c.winPanelShown);
        // The root is enabled exactly once when it replaces the panel, and not at all otherwise.
        EXPECT_EQ(progressRestarts, c.winPanelShown ? 0 : 1);
        EXPECT_TRUE(spin->GetGameObject().ActiveSelf());
        EXPECT_EQ(spin->builds, std::vector<int32_t>{75});
        EXPECT_FALSE(ui->IsGameStarted());

        // Each pass removes its objects at once, so the next one finds its own screens, score and
        // track. Watch also points at a counter local to this pass and must not outlive it.
        world->DestroyImmediate(&ui->GetGameObject());
        world->DestroyImmediate(&spin->GetGameObject());
        world->DestroyImmediate(progress);
        world->DestroyImmediate(&score->GetGameObject());
        if (track) world->DestroyImmediate(&track->GetGameObject());
        // Singletons are looked up through a registry, so it is emptied along with the objects it
        // may refer to.
        VantorCore::Singleton::RemoveAll();
        events.clear();
    }
}

TEST_F(UIManagerTest, FailScreenShowsTheFailPanelOverTheLevel) {
    MakeScreens();
    Record(*ui);
    ui->ShowInGameUI();
    ui->ShowFailCase();
    EXPECT_EQ(events, std::vector<std::string>{"fail"});
    EXPECT_TRUE(Shown(ui->gameOverPanel));
    EXPECT_FALSE(Shown(ui->winPanel));
    // Going back to the level has to undo the fail screen: the panel goes away and the tutorial
    // hint is shown again.
    ui->ShowInGameUI();
    EXPECT_FALSE(Shown(ui->gameOverPanel));
    EXPECT_TRUE(Shown(ui->InGameUI));
    EXPECT_TRUE(Shown(ui->tutorialObj));
}

// Goes through the haptic, settings, restart and next buttons in one run, so the final list also
// shows that no tap raised a second event.
TEST_F(UIManagerTest, ButtonsRaiseTheirEventsWhenTapped) {
    MakeScreens();
    Record(*ui);
    ui->ShowInGameUI();
    // Lets the newly shown level be laid out before a tap is aimed at one of its buttons.
    Frames(1);
    Tap(ui->HapticButton()->GetGameObject());
    EXPECT_EQ(events, std::vector<std::string>{"haptic"});

    // Settings: pause first, then tell the listeners, then show the panel.
    std::vector<std::string> order;
    states->OnGameStateChanged.Connect([&](GameState s) {
        order.push_back(s == GameState::Paused ? "paused" : "state");
    });
    // Looks at the panel from inside the event. If the panel were opened first, the longer text
    // would be recorded and the comparison below would fail.
    ui->OnAnotherUI.Connect([&](Engine::Component&) {
        order.push_back(Shown(ui->settings) ? "another ui after panel" : "another ui");
    });
    Tap(ui->settingsButton->GetGameObject());
    EXPECT_EQ(order, (std::vector<std::string>{"paused", "another ui"}));
    EXPECT_TRUE(Shown(ui->settings));
    // The panel is put away by hand so the next taps are aimed at the fail and win cards without
    // it.
    ui->settings->SetActive(false);

    // Cleared first, so finding it true after the tap proves that the restart button set it.
    ui->IsLevelEnd = false;
    ui->ShowFailCase();
    Frames(30);  // the card pops in
    Tap(ui->restartButton->GetGameObject());
    EXPECT_TRUE(ui->IsLevelEnd);

    ui->IsLevelEnd = false;
    ui->ShowWinCase();
    Frames(30);
    Tap(ui->nextLevelButton->GetGameObject());
    EXPECT_TRUE(ui->IsLevelEnd);
    EXPECT_EQ(events, (std::vector<std::string>{"haptic", "another ui", "fail", "restart", "win", "next"}));
}

TEST_F(UIManagerTest, AHiddenButtonCannotBeTapped) {
    MakeScreens();
    Record(*ui);
    Frames(1);
    // The centre is taken while the gear is still shown. The tap then goes to that point on the
    // screen rather than to the button object, as a finger's would.
    const Engine::Vec2 gear = ui->settingsButton->GetComponent<Engine::Ui::RectTransform>()->ScreenRect().Center();
    states->ChangeGameState(GameState::Store);
    Frames(1);
    Tap(gear);
    EXPECT_TRUE(events.empty());
    // An opened settings panel would have changed the state to Paused, so this backs up the empty
    // event list.
    EXPECT_EQ(states->CurrentState(), GameState::Store);
}

// Starts the saved count at 4 and taps next once. In the random phase it becomes 5, in the ordered
// phase it stays 4, and the next event is raised in both.
TEST_F(UIManagerTest, NextLevelCountsOnlyLevelsOfTheRandomPhase) {
    using UiType = std::remove_pointer_t<decltype(std::declval<Game::GameManager&>().UIManager())>;
    for (bool random : {false, true}) {
        SCOPED_TRACE(random ? "random phase" : "ordered phase");
        // Clears the registry before this pass creates its screens and managers, so lookups do not
        // return those of an earlier pass.
        VantorCore::Singleton::RemoveAll();
        MakeScreens();
        Engine::GameObject* managers = world->CreateObject("Managers");
        auto* levels = managers->AddComponent<Game::LevelManager>();
        // GameManager may name another type as its UI manager. Then one is added beside the level
        // manager; if the types match, the one on the canvas serves.
        if constexpr (!std::is_same_v<UiType, Game::UIManager>) managers->AddComponent<UiType>();
        auto* game = world->CreateObject("GameManager")->AddComponent<Game::GameManager>();
        ASSERT_NE(game->ActiveSaveData(), nullptr);
        game->ActiveSaveData()->playedRandomLevelCount = 4;
        levels->SetIsRandom(random);
        Record(*ui);
        ui->ShowWinCase();
        Frames(30);
        Tap(ui->nextLevelButton->GetGameObject());
        EXPECT_EQ(game->ActiveSaveData()->playedRandomLevelCount, random ? 5 : 4);
        EXPECT_EQ(events, (std::vector<std::string>{"win", "next"}));
        world->DestroyImmediate(managers);
        world->DestroyImmediate(&game->GetGameObject());
        world->DestroyImmediate(&ui->GetGameObject());
        events.clear();
    }
}

// The publisher and the listeners write to the same list, so its order shows that the level is
// reported to analytics before OnWinCase is raised.
TEST_F(UIManagerTest, AdjustWinEventReportsTheLevelBeforeTellingTheListeners) {
    MakeScreens();
    RecordingPublisher publisher(events);
    Game::PublisherEvents::SetPublisher(&publisher);
    Record(*ui);
    ui->AdjustWinEvent(7);
    EXPECT_EQ(events, (std::vector<std::string>{"completed 7", "win"}));
}

TEST_F(UIManagerTest, LabelsAndLevelStart) {
    MakeScreens();
    Record(*ui);
    ui->SetLevelText("5");
    EXPECT_EQ(ui->levelNumberText->Text(), ui->prefixLevelText + "5");
    EXPECT_EQ(ui->levelNumberText->Text(), "Level 5");
    ui->SetGameScoreText(1250);
    EXPECT_EQ(ui->gameScoreText->Text(), "1250");
    ui->SetLevelScoreText("33");
    EXPECT_EQ(ui->levelScoreText->Text(), "33");
    EXPECT_TRUE(ui->IsLevelEnd);
    // Connected after Record, and reads the flag during the event. It records "still ended", so
    // IsLevelEnd is cleared only once the listeners have run.
    ui->OnLevelStarted.Connect([&](Engine::Component&) { events.push_back(ui->IsLevelEnd ? "still ended" : "begun"); });
    ui->LevelStarted();
    EXPECT_EQ(events, (std::vector<std::string>{"level started", "still ended"}));
    EXPECT_FALSE(ui->IsLevelEnd);
    ui->SetTutorialStatus(false);
    EXPECT_FALSE(Shown(ui->tutorialObj));
    ui->SetTutorialStatus(true);
    EXPECT_TRUE(Shown(ui->tutorialObj));
    ui->HideInGameUI();
    EXPECT_FALSE(Shown(ui->InGameUI));
}

TEST_F(UIManagerTest, TheRegistryInitialisesTheScreensOnce) {
    Engine::GameObject* canvas = Engine::Instantiate(Game::ShellPrefabs::GameCanvas);
    // Looking the manager up is enough to initialise it, without the explicit call that
    // MakeScreens makes.
    auto* found = VantorCore::Singleton::Get<Game::UIManager>();
    ASSERT_EQ(found, canvas->GetComponent<Game::UIManager>());
    EXPECT_TRUE(found->IsInitialized());
    ASSERT_NE(found->Fader(), nullptr);
    found->Initialize();  // a second call must not wire the buttons twice
    Record(*found);
    Frames(1);
    Tap(found->HapticButton()->GetGameObject());
    // Had the second Initialize connected the button again, one tap would have recorded "haptic"
    // twice.
    EXPECT_EQ(events, std::vector<std::string>{"haptic"});
}

}  // namespace
}  // namespace PresentationTests
