// The game as a player meets it at the window: what the road looks like on every shipped palette,
// the level named in the top bar, the pause that focus loss and Escape open, the keys that steer
// and press, and the drawable size followed through a fullscreen switch.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameProgram.h"
#include "app/GameSession.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SyntheticInput.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Image.h"
#include "engine/render/ImageFile.h"
#include "engine/storage/Assets.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/content/LevelSet.h"
#include "game/core/GameState.h"
#include "game/core/GameStateHandler.h"
#include "game/core/LoadingStateHandler.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/player/PlayerManager.h"
#include "game/presentation/ShellPrefabs.h"
#include "game/presentation/UIManager.h"
#include "tests/render/GlTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Engine::Vec2;
using VantorCore::GameState;

constexpr int Width = 270;  // half a 540 x 1170 phone: the same view, a quarter of the pixels
constexpr int Height = 585;
constexpr int StartDeadline = 60 * 20;

Game::UIManager* Ui(App::GameSession& session) {
    return session.World().Find<Game::UIManager>();
}

GameState State() {
    const auto* handler = VantorCore::GameStateHandler::Instance();
    return handler ? handler->CurrentState() : GameState::Init;
}

bool WaitingForFirstTouch(App::GameSession& session) {
    const Game::UIManager* ui = Ui(session);
    return session.World().Scenes().ActiveScene().Name() == App::GameProgram::GameScene &&
           State() == GameState::Init && Game::PlayerManager::Exists() &&
           !Game::LoadingStateHandler::InLoadingScreen() && ui && ui->tutorialObj &&
           ui->tutorialObj->ActiveInHierarchy();
}

// Share of the lower half's pixels that are pure white.
double WhiteShareOfLowerHalf(const Engine::Image& shot) {
    size_t white = 0, all = 0;
    for (int y = shot.height / 2; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x, ++all) {
            const uint8_t* p = shot.At(x, y);
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) ++white;
        }
    return all ? static_cast<double>(white) / static_cast<double>(all) : 1.0;
}

class LookAndFeelTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        data = fs::temp_directory_path() / (std::string("vantor-look-") + info->name());
        fs::remove_all(data);
        fs::create_directories(data);
        Engine::DataFolder::SetOverride(data);
        Engine::Assets::SetRoot(VANTOR_ASSETS_DIR);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }

    static App::SessionOptions Options(int level) {
        App::SessionOptions o;
        o.width = Width;
        o.height = Height;
        o.seed = 3;
        o.game.level = level;
        return o;
    }

    // Frames until the level waits for its first touch; false (with a failure) if it never does.
    static bool ReachStart(App::GameSession& session, Engine::Platform* platform) {
        for (int frame = 0; !WaitingForFirstTouch(session); ++frame) {
            if (frame >= StartDeadline) {
                ADD_FAILURE() << "the level was not waiting for its first touch after " << frame << " frames";
                return false;
            }
            Step(session, platform);
        }
        return true;
    }

    static void Step(App::GameSession& session, Engine::Platform* platform, int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            if (platform) platform->PollEvents();
            session.Frame(1.0f / 60.0f);
            if (platform) platform->EndFrame();
        }
    }

    static void TapKey(App::GameSession& session, Engine::Platform* platform, const std::string& key) {
        session.Finger().Key(key, true);
        Step(session, platform);
        session.Finger().Key(key, false);
        Step(session, platform);
    }

    static float BallSide() {
        const auto* player = Game::PlayerManager::Instance();
        return player ? player->GetTransform().LocalPosition().x : NAN;
    }

    fs::path data;
};

// Each distinct look among the shipped levels, with the first level (1-based, as --level counts)
// that wears it.
std::map<std::string, int> LevelPerPalette() {
    const fs::path folder = fs::path(VANTOR_ASSETS_DIR) / "levels";
    const Game::LevelSet set = Game::LoadLevelSet(folder);
    std::vector<std::string> every = set.orderedPrefabs;
    every.insert(every.end(), set.randomPrefabs.begin(), set.randomPrefabs.end());
    std::map<std::string, int> firstLevel;
    for (size_t i = 0; i < every.size(); ++i) {
        const std::string id = every[i].substr(every[i].find('/') + 1);
        std::ifstream in(folder / (id + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
        if (doc.is_discarded() || !doc.contains("look")) continue;
        firstLevel.emplace(doc["look"].dump(), static_cast<int>(i) + 1);
    }
    return firstLevel;
}

// The lower half of the screen is where the road runs under the ball: from the first frame of a
// level, through the start of the run and well into it, it must show the road's pattern, the kerbs
// and the ground, not a white void.
TEST_F(LookAndFeelTest, NoPaletteLeavesTheLowerHalfOfARunWhite) {
    std::string why;
    auto platform = Engine::RenderTest::OpenGlPlatform(Width, Height, why);
    if (!platform) GTEST_SKIP() << "no OpenGL ES context available: " << why;
    const auto palettes = LevelPerPalette();
    ASSERT_GE(palettes.size(), 2u) << "the shipped levels come in several looks";
    for (const auto& entry : palettes) {
        const int level = entry.second;
        SCOPED_TRACE("level " + std::to_string(level));
        {
            App::GameSession session(Options(level), platform.get());
            session.Start();
            if (!ReachStart(session, platform.get())) return;
            std::vector<std::pair<std::string, Engine::Image>> shots;
            shots.emplace_back("before the first touch", session.Screenshot());
            session.Finger().Press(Vec2(Width * 0.5f, Height * 0.3f));
            for (int t = 1; t <= 240; ++t) {
                Step(session, platform.get());
                if (t == 2 || t == 240)
                    shots.emplace_back(std::to_string(t) + " frames in", session.Screenshot());
            }
            for (const auto& [when, shot] : shots) {
                ASSERT_FALSE(shot.Empty());
                EXPECT_LE(WhiteShareOfLowerHalf(shot), 0.30) << when;
            }
            session.World().SendApplicationQuit();
        }
    }
}

TEST_F(LookAndFeelTest, TheTopBarNamesTheLevelBeingPlayed) {
    for (int level : {1, 3, 7}) {
        SCOPED_TRACE("level " + std::to_string(level));
        App::GameSession session(Options(level), nullptr);
        session.Start();
        if (!ReachStart(session, nullptr)) return;
        const Game::UIManager* ui = Ui(session);
        ASSERT_TRUE(ui && ui->levelNumberText);
        EXPECT_EQ(ui->levelNumberText->Text(), "Level " + std::to_string(level));
    }
}

// Focus loss and minimising reach the game through the platform's own events, as a window manager
// (or a hidden browser tab) sends them.
TEST_F(LookAndFeelTest, LosingTheWindowPausesTheRunUntilEscapeOrPResumesIt) {
    struct Case {
        Engine::WindowEvent::Kind event, back;
        const char* resumeKey;
    };
    using Kind = Engine::WindowEvent::Kind;
    for (const Case& c :
         {Case{Kind::FocusLost, Kind::FocusGained, "escape"}, Case{Kind::Minimized, Kind::Restored, "p"}}) {
        SCOPED_TRACE(c.resumeKey);
        Engine::PlatformConfig config;
        config.backend = Engine::PlatformBackend::Headless;
        auto platform = Engine::CreatePlatform(config);
        ASSERT_TRUE(platform);
        // Logic only; the platform hands its window events to the session's world.
        App::GameSession session(Options(1), nullptr);
        platform->AttachWorld(&session.World());
        session.Start();
        if (!ReachStart(session, nullptr)) return;
        Game::UIManager* ui = Ui(session);
        // Before a run there is nothing to pause.
        Engine::WindowEvent lost;
        lost.kind = c.event;
        platform->PushEvent(lost);
        Step(session, nullptr);
        EXPECT_FALSE(ui->SettingsOpen());
        Engine::WindowEvent back;
        back.kind = c.back;
        platform->PushEvent(back);

        session.Finger().Press(Vec2(Width * 0.5f, Height * 0.3f));
        Step(session, nullptr, 30);
        ASSERT_EQ(State(), GameState::InGame);
        platform->PushEvent(lost);
        Step(session, nullptr);
        EXPECT_TRUE(ui->SettingsOpen()) << "the pause panel the gear opens";
        EXPECT_EQ(State(), GameState::Paused);
        const Engine::Vec3 at = Game::PlayerManager::Instance()->GetTransform().Position();
        Step(session, nullptr, 60);
        EXPECT_EQ(Game::PlayerManager::Instance()->GetTransform().Position(), at) << "the game waits";

        TapKey(session, nullptr, c.resumeKey);
        EXPECT_FALSE(ui->SettingsOpen());
        EXPECT_EQ(State(), GameState::InGame);
        TapKey(session, nullptr, c.resumeKey);
        EXPECT_TRUE(ui->SettingsOpen()) << "the key opens it too";
        TapKey(session, nullptr, "space");
        EXPECT_FALSE(ui->SettingsOpen()) << "Space presses the panel's main button";
        platform->AttachWorld(nullptr);
        session.World().SendApplicationQuit();
    }
}

// The canvas a graphic draws in: its nearest canvas that is a root or keeps its own place.
const Engine::Ui::Canvas* DrawingCanvas(const Engine::GameObject& go) {
    for (const Engine::GameObject* o = &go; o; o = o->ParentObject())
        if (const auto* canvas = o->GetComponent<Engine::Ui::Canvas>())
            if (canvas->overrideSorting || !o->ParentObject()) return canvas;
    return nullptr;
}

bool Inside(const Engine::GameObject& go, const Engine::GameObject& root) {
    for (const Engine::GameObject* o = &go; o; o = o->ParentObject())
        if (o == &root) return true;
    return false;
}

// The gear can be pressed while the start offer and the store's button are up (their canvases lie
// over the game's): the panel it opens must cover them, so no tap reaches a purchase under it.
TEST_F(LookAndFeelTest, TheSettingsPanelCoversTheOffersAndTheStoreBeneathIt) {
    App::GameSession session(Options(0), nullptr);
    session.Start();
    if (!ReachStart(session, nullptr)) return;
    Game::UIManager* ui = Ui(session);
    ASSERT_TRUE(ui && ui->settings);
    const auto* system = &session.World().System<Engine::Ui::UiSystem>();
    std::vector<Vec2> grid;
    for (float y = 10.0f; y < Height; y += 15.0f)
        for (float x = 10.0f; x < Width; x += 15.0f) grid.push_back(Vec2(x, y));
    // Only what stands over every screen (the advert banner) may stay in front of the panel.
    const auto overThePanel = [](const Engine::Ui::Graphic& hit) {
        return DrawingCanvas(hit.GetGameObject())->sortOrder > Game::ShellPrefabs::SettingsSortOrder;
    };
    const int gameOrder = DrawingCanvas(*ui->settings->ParentObject())->sortOrder;
    int between = 0;
    for (Vec2 p : grid)
        if (const Engine::Ui::Graphic* hit = system->Raycast(p))
            if (DrawingCanvas(hit->GetGameObject())->sortOrder > gameOrder && !overThePanel(*hit)) ++between;
    ASSERT_GT(between, 0) << "some of the start panel's buttons lie in canvases over the game's";

    ui->OpenSettings();
    Step(session, nullptr, 30);
    ASSERT_TRUE(ui->SettingsOpen());
    for (Vec2 p : grid) {
        const Engine::Ui::Graphic* hit = system->Raycast(p);
        if (!hit || Inside(hit->GetGameObject(), *ui->settings)) continue;
        EXPECT_TRUE(overThePanel(*hit)) << hit->GetGameObject().Name() << " takes a tap at " << p.x << ", "
                                        << p.y << " under the open panel";
    }
    session.World().SendApplicationQuit();
}

// The keys move a finger of their own, so they steer through the ball's swerve controller with its
// steady travel and its bounds.
TEST_F(LookAndFeelTest, KeysStartTheRunAndSteerWithinTheSameBounds) {
    App::GameSession session(Options(1), nullptr);
    session.Start();
    if (!ReachStart(session, nullptr)) return;
    TapKey(session, nullptr, "return");
    Step(session, nullptr, 2);
    ASSERT_EQ(State(), GameState::InGame) << "Enter starts the run";
    auto* steering = Game::PlayerManager::Instance()->GetComponent<Game::HorizontalSwerveInputController>();
    ASSERT_TRUE(steering);
    const float bound = steering->XBound();
    ASSERT_GT(bound, 0.0f);

    struct Case {
        const char* key;
        float sign;
    };
    for (const Case& c : {Case{"right", 1}, Case{"a", -1}, Case{"d", 1}, Case{"left", -1}}) {
        SCOPED_TRACE(c.key);
        const float before = BallSide();
        session.Finger().Key(c.key, true);
        Step(session, nullptr, 10);
        const float shortHold = BallSide();
        EXPECT_GT((shortHold - before) * c.sign, 0.05f) << "the ball moves the key's way";
        Step(session, nullptr, 120);
        EXPECT_NEAR(BallSide(), c.sign * bound, 0.05f) << "held, it stops at the road's bound";
        session.Finger().Key(c.key, false);
        Step(session, nullptr, 2);
        const float released = BallSide();
        Step(session, nullptr, 10);
        EXPECT_NEAR(BallSide(), released, 1e-4f) << "let go, it stays";
    }
    session.World().SendApplicationQuit();
}

// Going fullscreen and back: the game's screen size, the input's and the interface's follow the
// drawable after each switch, whatever the window manager did or did not say.
TEST_F(LookAndFeelTest, TheDrawableSizeIsFollowedThroughFullscreenSwitches) {
    std::string why;
    Engine::PlatformConfig config;
    config.window.width = Width;
    config.window.height = Height;
    config.window.fitToDisplay = false;
    config.window.vsync = false;
    auto platform = Engine::CreatePlatform(config, &why);
    if (!platform || !platform->Gl()) GTEST_SKIP() << "no OpenGL ES context available: " << why;
    {
        App::GameSession session(Options(1), platform.get());
        session.Start();
        Step(session, platform.get(), 5);
        for (int toggle = 0; toggle < 3; ++toggle) {
            SCOPED_TRACE("after " + std::to_string(toggle + 1) + " switches");
            platform->ToggleFullscreen();
            Step(session, platform.get(), 3);
            const int w = platform->Gl()->DrawableWidth(), h = platform->Gl()->DrawableHeight();
            EXPECT_EQ(Engine::Screen::Width(), w);
            EXPECT_EQ(Engine::Screen::Height(), h);
            EXPECT_EQ(session.World().System<Engine::InputSystem>().ScreenSize(), Vec2(w, h));
            EXPECT_EQ(session.World().System<Engine::Ui::UiSystem>().ScreenSize(), Vec2(w, h));
        }
        session.World().SendApplicationQuit();
    }
    platform.reset();
}

}  // namespace
