/*
 * Runs the settings panel inside the real shell canvas and checks it from the player's side. Taps
 * go in as pointer events, and the results are read from the captions, from the audio and haptic
 * managers and from the preference file on disk. The panel must first take its state from the
 * preferences, then be bound to the managers and the store, and then be opened and given frames to
 * lay out before a tap can land. StartAndOpen does this in order; tests of the start-up state call
 * the first step alone. The last two tests measure the layout at three screen sizes.
 */
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "engine/core/Prefabs.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/core/GameStateHandler.h"
#include "game/core/PlayerPreferencesData.h"
#include "game/presentation/ShellPrefabs.h"
#include "game/presentation/UIManager.h"
#include "game/presentation/sound/HapticManager.h"
#include "game/presentation/sound/SettingsManager.h"
#include "game/presentation/sound/SoundPrefabs.h"
#include "services/haptics/RecordingHaptics.h"

namespace SoundTests {
namespace {

using Game::PlayerPreferencesData;
using Game::SettingsManager;
using VantorCore::GameState;

// The panel as the game shows it: inside the shell's game canvas, beside an audio manager, a
// haptic manager, the game-state handler and a preference store in the test's data folder.
class SettingsTest : public SoundFixture {
protected:
    void SetUp() override {
        SoundFixture::SetUp();
        Ui().SetScreenSize(1080, 1920);
        std::string error;
        // Captions are measured in the layout tests, so a font that fails to load stops the test
        // here with the loader's message.
        ASSERT_TRUE(Ui().LoadFonts(VANTOR_FONTS_DIR, &error)) << error;
        // The canvas and the haptic manager are instantiated by prefab name below, so both sets
        // have to be registered first.
        Game::ShellPrefabs::Register();
        Game::SoundPrefabs::Register();
        stateHandler = world->CreateObject("GameState")->AddComponent<VantorCore::GameStateHandler>();
        audio = &MakeAudioManager();
        haptic = Engine::Instantiate(Game::SoundPrefabs::HapticManager)->GetComponent<Game::HapticManager>();
        haptic->SetHaptics(std::make_shared<Services::RecordingHaptics>(dataFolder / "haptics.jsonl"));
        Engine::Instantiate(Game::ShellPrefabs::GameCanvas);
        ui = world->Find<Game::UIManager>();
        ASSERT_NE(ui, nullptr);
        // The test initializes the shell itself before it looks for the panel under it.
        ui->Initialize();
        settings = ui->settings->GetComponentInChildren<SettingsManager>(true);
        ASSERT_NE(settings, nullptr);
        store = std::make_unique<Engine::PreferenceStore>(PrefsFile());
    }
    void TearDown() override {
        for (const char* name : {Game::ShellPrefabs::GameCanvas, Game::ShellPrefabs::LogoCanvas,
                                 Game::ShellPrefabs::LoadingCanvas, Game::ShellPrefabs::FloatingText,
                                 Game::ShellPrefabs::ComboText, Game::ShellPrefabs::FloatingCanvas})
            Engine::Prefabs::Unregister(name);
        // The store's file lies in the data folder of the base fixture, so the store goes first.
        store.reset();
        SoundFixture::TearDown();
    }

    Engine::Ui::UiSystem& Ui() { return world->System<Engine::Ui::UiSystem>(); }
    std::filesystem::path PrefsFile() const { return dataFolder / "preferences.json"; }
    // The value on disk, read by a second store as a restarted game would.
    int StoredOnDisk(std::string_view key) const { return Engine::PreferenceStore(PrefsFile()).GetInt(key, -1); }

    // Starts the panel as the start-up wiring does, then opens it as the gear does.
    void StartAndOpen() {
        // Preferences come first, so the panel and the managers agree before the bindings start
        // carrying taps to the managers and the store. Stored values a test wants must be in the
        // store before this call.
        PlayerPreferencesData prefs(*store);
        settings->SetButtonStatusOnInitialize(prefs, audio, haptic);
        Game::BindSettingsPanel(*settings, audio, haptic, *store);
        settings->CloseUI();
        // Opening the panel pauses the game and leaving it brings back the state found, so a known
        // state has to be set before the panel opens.
        stateHandler->ChangeGameState(GameState::InGame);
        ui->OpenSettings();
        Frames(30);  // popped in and laid out
    }
    // Presses and releases at the centre of the button's screen rectangle, so the tap goes through
    // the UI system's own hit handling. The button needs a finished layout. The assertion ends
    // only this helper; the calling test goes on with the failure recorded.
    void Tap(const Engine::Ui::Selectable& target) {
        const auto* rt = target.GetComponent<Engine::Ui::RectTransform>();
        ASSERT_TRUE(rt && rt->LaidOut()) << target.GetGameObject().Name();
        const Engine::Vec2 p = rt->ScreenRect().Center();
        Ui().PointerDown(0, p);
        Ui().PointerUp(0, p);
    }

    VantorCore::GameStateHandler* stateHandler = nullptr;
    Game::AudioManager* audio = nullptr;
    Game::HapticManager* haptic = nullptr;
    Game::UIManager* ui = nullptr;
    SettingsManager* settings = nullptr;
    std::unique_ptr<Engine::PreferenceStore> store;
};

TEST_F(SettingsTest, ThePanelBuildsIntoTheShellWithEveryReference) {
    EXPECT_TRUE(settings->soundButton && settings->musicButton && settings->hapticButton);
    EXPECT_TRUE(settings->exitButton && settings->exitButton2);
    EXPECT_TRUE(settings->soundButtonText && settings->musicButtonText && settings->hapticButtonText);
    EXPECT_TRUE(settings->soundIcon && settings->musicIcon && settings->hapticIcon);
    EXPECT_TRUE(settings->openImg.image && settings->closeImg.image);
    // Were both states to share one image, the sprite checks in the next test could not tell open
    // from closed.
    EXPECT_NE(settings->openImg.image, settings->closeImg.image);
    // Closing hides what the shell shows.
    EXPECT_EQ(settings->panelRoot.Get(), ui->settings.Get());
}

TEST_F(SettingsTest, AFreshInstallShowsMusicOffAndTheRestOnAndTellsTheManagers) {
    // Nothing has been stored yet, so what shows here are the defaults.
    PlayerPreferencesData prefs(*store);
    settings->SetButtonStatusOnInitialize(prefs, audio, haptic);
    EXPECT_EQ(settings->musicButtonText->Text(), "CLOSED");
    EXPECT_EQ(settings->soundButtonText->Text(), "OPEN");
    EXPECT_EQ(settings->hapticButtonText->Text(), "OPEN");
    EXPECT_EQ(settings->musicButton->GetComponent<Engine::Ui::Image>()->sprite, settings->closeImg.image);
    EXPECT_EQ(settings->soundButton->GetComponent<Engine::Ui::Image>()->sprite, settings->openImg.image);
    EXPECT_TRUE(settings->MusicDisabled());
    EXPECT_TRUE(audio->DisableMusic());
    EXPECT_FALSE(audio->DisableAudio());
    EXPECT_FALSE(haptic->IsDisable);
    EXPECT_FALSE(audio->soundTrackAudioSource->IsPlaying());
    // 1 means off. The defaults are on disk although no switch was tapped; a key left unwritten
    // would read as -1.
    EXPECT_EQ(StoredOnDisk(PlayerPreferencesData::MusicKey), 1);
    EXPECT_EQ(StoredOnDisk(PlayerPreferencesData::SoundKey), 0);
    EXPECT_EQ(StoredOnDisk(PlayerPreferencesData::HapticKey), 0);
}

TEST_F(SettingsTest, StoredSwitchesComeBackOnTheNextStart) {
    // Each value is the opposite of its default on a fresh install, so a switch that ignored the
    // store would fail.
    store->SetInt(PlayerPreferencesData::MusicKey, 0);
    store->SetInt(PlayerPreferencesData::SoundKey, 1);
    store->SetInt(PlayerPreferencesData::HapticKey, 1);
    PlayerPreferencesData prefs(*store);
    settings->SetButtonStatusOnInitialize(prefs, audio, haptic);
    EXPECT_EQ(settings->musicButtonText->Text(), "OPEN");
    EXPECT_EQ(settings->soundButtonText->Text(), "CLOSED");
    EXPECT_EQ(settings->hapticButtonText->Text(), "CLOSED");
    EXPECT_FALSE(audio->DisableMusic());
    EXPECT_TRUE(audio->soundTrackAudioSource->IsPlaying());
    EXPECT_TRUE(audio->DisableAudio());
    EXPECT_TRUE(haptic->IsDisable);
}

TEST_F(SettingsTest, TappingASwitchFlipsItsManagerAndStoresTheValue) {
    StartAndOpen();
    struct Case {
        const char* name;
        // Pointers to members let one table name the fields to use; the loop applies them to the
        // live panel with the ->* operator.
        Engine::Ref<Engine::Ui::Button> SettingsManager::*button;
        Engine::Ref<Engine::Ui::Label> SettingsManager::*label;
        std::string_view key;
        // Asks the manager itself, so a panel that only changed its caption would not pass.
        std::function<bool()> managerOff;
        bool offAtStart;
    };
    const std::vector<Case> cases = {
        {"sound", &SettingsManager::soundButton, &SettingsManager::soundButtonText, PlayerPreferencesData::SoundKey,
         [&] { return audio->DisableAudio(); }, false},
        {"music", &SettingsManager::musicButton, &SettingsManager::musicButtonText, PlayerPreferencesData::MusicKey,
         [&] { return audio->DisableMusic(); }, true},
        {"haptic", &SettingsManager::hapticButton, &SettingsManager::hapticButtonText,
         PlayerPreferencesData::HapticKey, [&] { return haptic->IsDisable; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool off = c.offAtStart;
        // Two taps go there and back. Music starts off, so its first tap shows OPEN and stores 0,
        // and its second shows CLOSED and stores 1; the other two go the opposite way.
        for (int tap = 0; tap < 2; ++tap) {
            Tap(*(settings->*c.button));
            off = !off;
            EXPECT_EQ(c.managerOff(), off);
            EXPECT_EQ((settings->*c.label)->Text(), off ? "CLOSED" : "OPEN");
            EXPECT_EQ(StoredOnDisk(c.key), off ? 1 : 0);
        }
    }
}

TEST_F(SettingsTest, MusicOffStopsTheSoundtrackAtOnce) {
    // Music is off on a fresh install, so it is switched on before the start; otherwise there
    // would be no playing track to stop.
    store->SetInt(PlayerPreferencesData::MusicKey, 0);
    StartAndOpen();
    ASSERT_TRUE(audio->soundTrackAudioSource->IsPlaying());
    int raised = 0;
    settings->OnMusicButtonClicked.Connect([&](Engine::Component&) { ++raised; });
    Tap(*settings->musicButton);
    // One tap raises the event once. It is raised on top of the binding that stops the track and
    // writes the file.
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(audio->soundTrackAudioSource->IsPlaying());
    EXPECT_EQ(MaxAbs(Mix(2048)), 0.0f);
    EXPECT_EQ(StoredOnDisk(PlayerPreferencesData::MusicKey), 1);
}

TEST_F(SettingsTest, BothWaysOutRestoreTheStateRaiseExitAndHideThePanel) {
    StartAndOpen();
    int exits = 0;
    settings->OnExitButtonClicked.Connect([&](Engine::Component&) { ++exits; });
    // Each pass starts with the panel open and the game paused, which the reopening at its end
    // provides for the next exit button.
    for (auto exit : {&SettingsManager::exitButton, &SettingsManager::exitButton2}) {
        ASSERT_TRUE(ui->settings->ActiveInHierarchy());
        ASSERT_TRUE(settings->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(stateHandler->CurrentState(), GameState::Paused);
        Tap(*(settings->*exit));
        EXPECT_EQ(stateHandler->CurrentState(), GameState::InGame);
        EXPECT_FALSE(ui->settings->ActiveSelf());
        ui->OpenSettings();  // the gear again: the panel must show, not an empty holder
        // The next tap needs the reopened panel laid out.
        Frames(30);
    }
    EXPECT_EQ(exits, 2);
}

TEST_F(SettingsTest, EnteringTheStoreHidesThePanel) {
    StartAndOpen();
    // No exit button is tapped: the change of state alone has to hide the panel.
    stateHandler->ChangeGameState(GameState::Store);
    EXPECT_FALSE(ui->settings->ActiveSelf());
}

TEST_F(SettingsTest, ThePanelFitsAndReadsOnSmallPortraitAndLandscapeScreens) {
    StartAndOpen();
    Ui().DrawList();  // drawn, as in a window: text is laid out where it is drawn
    struct Screen {
        int w, h;
    };
    for (const Screen s : {Screen{540, 1170}, Screen{1080, 1920}, Screen{1280, 720}}) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        Ui().SetScreenSize(s.w, s.h);
        // Gives the layout time to follow the new screen size before it is measured.
        Frames(2);
        // Turns canvas units into screen pixels. A font of 32 units at a scale of 0.5 comes out at
        // 16 pixels, just the smallest size accepted below.
        const float scale = ui->GetComponent<Engine::Ui::Canvas>()->ScaleFactor();
        std::vector<Engine::Ui::Label*> labels = settings->GetGameObject().GetComponentsInChildren<Engine::Ui::Label>();
        ASSERT_GE(labels.size(), 8u);  // title, three names, three states, done
        for (Engine::Ui::Label* label : labels) {
            SCOPED_TRACE(label->Text());
            const Engine::Ui::UiRect r = label->GetComponent<Engine::Ui::RectTransform>()->ScreenRect();
            // One pixel of slack on each edge for rounding.
            EXPECT_GE(r.min.x, -1.0f);
            EXPECT_GE(r.min.y, -1.0f);
            EXPECT_LE(r.Max().x, s.w + 1.0f);
            EXPECT_LE(r.Max().y, s.h + 1.0f);
            EXPECT_GE(label->ResolvedFontSize() * scale, 16.0f);
        }
        for (const auto& button : {settings->soundButton, settings->musicButton, settings->hapticButton,
                                   settings->exitButton, settings->exitButton2}) {
            const Engine::Ui::UiRect r = button->GetComponent<Engine::Ui::RectTransform>()->ScreenRect();
            // The shorter side counts, as a wide but flat button is still hard to hit.
            EXPECT_GE(std::min(r.size.x, r.size.y), 36.0f) << "big enough for a thumb";
            EXPECT_GE(r.min.x, -1.0f);
            EXPECT_LE(r.Max().x, s.w + 1.0f);
        }
    }
}

// Every row keeps the same spacing: its caption starts the same way from its badge, stays on one
// line at the size of the other rows' captions, and its text ends at least that gap short of its switch, the longest
// caption ("VIBRATION") too; the rows stand the same distance apart.
TEST_F(SettingsTest, EveryRowKeepsTheSameGapsBetweenBadgeCaptionAndSwitch) {
    StartAndOpen();
    Ui().DrawList();  // drawn, as in a window: text is laid out where it is drawn
    struct Screen {
        int w, h;
    };
    for (const Screen s : {Screen{540, 1170}, Screen{1080, 1920}, Screen{1280, 720}}) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        Ui().SetScreenSize(s.w, s.h);
        Frames(2);
        auto rect = [](const Engine::GameObject& go) {
            return go.GetComponent<Engine::Ui::RectTransform>()->ScreenRect();
        };
        const float scale = ui->GetComponent<Engine::Ui::Canvas>()->ScaleFactor();
        // Filled in the order sound, music, haptic, so index 2 is the row with the longest
        // caption.
        std::vector<float> leadGaps, rowTops, sizes;
        for (const auto& button : {settings->soundButton, settings->musicButton, settings->hapticButton}) {
            // Badge and caption are found by name beside the button, so renaming those objects or
            // putting the button in a holder of its own breaks this lookup.
            Engine::Transform* row = button->GetTransform().Parent();
            ASSERT_NE(row, nullptr);
            Engine::Transform* badge = row->Find("Badge");
            Engine::Transform* name = row->Find("Name");
            ASSERT_TRUE(badge && name);
            auto* caption = name->GetGameObject().GetComponent<Engine::Ui::Label>();
            ASSERT_NE(caption, nullptr);
            SCOPED_TRACE(caption->Text());
            const Engine::Ui::UiRect nameRect = rect(name->GetGameObject());
            const Engine::TextLayoutResult& layout = caption->LastLayout();
            ASSERT_EQ(layout.lines.size(), 1u) << "one line";
            sizes.push_back(caption->ResolvedFontSize() * scale);
            // Measures the text, not its box, which may be wider. With a box starting at 200, an
            // origin of 10 and a width of 150, the text runs from 210 to 360. A badge ending at
            // 190 then leaves a lead gap of 20, and a switch starting at 400 a tail gap of 40,
            // which passes.
            const float textLeft = nameRect.min.x + layout.origin.x;
            const float textRight = textLeft + layout.size.x;
            const float leadGap = textLeft - rect(badge->GetGameObject()).Max().x;
            const float tailGap = rect(button->GetGameObject()).min.x - textRight;
            EXPECT_GT(leadGap, 0.0f);
            EXPECT_GE(tailGap, leadGap) << "the caption ends well short of its switch";
            leadGaps.push_back(leadGap);
            rowTops.push_back(rect(row->GetGameObject()).min.y);
        }
        // The same size in every row, to the screen pixel best fit rounds to.
        EXPECT_FLOAT_EQ(sizes[0], sizes[1]);
        EXPECT_FLOAT_EQ(sizes[0], sizes[2]) << "the longest caption is not shrunk";
        // Captions have to line up to within a pixel, whatever their length.
        EXPECT_NEAR(leadGaps[0], leadGaps[1], 1.0f);
        EXPECT_NEAR(leadGaps[0], leadGaps[2], 1.0f);
        // Compares the two steps between neighbouring rows: tops at 100, 220 and 340 give 120
        // twice. This also needs the rows to stand in the order the loop visits them.
        EXPECT_NEAR(rowTops[1] - rowTops[0], rowTops[2] - rowTops[1], 1.0f) << "rows evenly spaced";
    }
}

}  // namespace
}  // namespace SoundTests
