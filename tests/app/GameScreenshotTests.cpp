// The first level as a player sees it on a 540x1170 phone screen, played by a fixed finger script
// (tests/app/data/level1-win.json): the start panel, a moment of the run and the settled win screen,
// compared with the stored pictures in tests/app/golden/. Mesa's software rasteriser draws the same
// bytes on every run, with any number of cores, offscreen or under Xvfb, so the comparison is exact:
// a changed byte is a changed picture. When the renderer or the level's look changes on purpose,
// run the test with VANTOR_UPDATE_GOLDEN=1 to store the new pictures, look at them, and check them in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameProgram.h"
#include "app/GameSession.h"
#include "engine/core/World.h"
#include "engine/input/SyntheticInput.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/render/ImageFile.h"
#include "engine/storage/Assets.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/SpinController.h"
#include "game/core/GameState.h"
#include "game/core/GameStateHandler.h"
#include "game/core/LoadingStateHandler.h"
#include "game/cosmetic/LevelEndUIReciver.h"
#include "game/level/CollectableController.h"
#include "game/player/PlayerManager.h"
#include "game/presentation/UIManager.h"
#include "tests/render/GlTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Engine::Image;
using Engine::Vec2;
using VantorCore::GameState;

constexpr int ScreenWidth = 540;
constexpr int ScreenHeight = 1170;
constexpr uint32_t Seed = 7;

// The logo and loading screens take their authored time; a level that is not waiting for its first
// touch after this long never will be.
constexpr int StartPanelDeadline = 60 * 20;
// Frames between the level first waiting for its touch and the start panel's picture. The panel is
// at rest at once today; the margin keeps a fade or slide-in added later out of the picture.
constexpr int StartPanelSettleFrames = 60;
// Frames after the first touch: the ball has a dozen pickups behind it and is coming up to the bumps,
// with the rest of the road ahead.
constexpr int MidRunFrame = 290;
// A won first level ends well within this many frames of the first touch.
constexpr int WinDeadline = 60 * 90;
// The card pops in over a third of a second; by this many frames it has come to rest.
constexpr int WinSettleFrames = 60;

// ---- the finger script -------------------------------------------------------------------------

// What one finger does, frame by frame from the first touch, read from a file such as
//   {"screen": [540, 1170],
//    "touches": [{"frame": 0, "press": [270, 420]},
//                {"frame": 90, "move": [390, 420], "frames": 12},
//                {"frame": 1500, "release": true}]}
// Positions are screen pixels from the bottom-left corner. A move glides to its point in equal
// steps, one a frame, starting on its own frame. Touches come in frame order and never overlap.
// "about" may hold a note for whoever edits the script.
class FingerScript {
public:
    enum class Kind { Press, Move, Release };
    struct Step {
        Kind kind = Kind::Press;
        Vec2 at{0.0f};
    };

    static std::optional<FingerScript> Load(const fs::path& file, std::string& error) {
        std::ifstream in(file);
        if (!in) {
            error = file.string() + ": cannot be read";
            return std::nullopt;
        }
        std::stringstream text;
        text << in.rdbuf();
        return Parse(text.str(), file.filename().string(), error);
    }

    // `origin` names the script in error messages: "<origin>: <path of the field>: <what was expected>".
    static std::optional<FingerScript> Parse(const std::string& text, const std::string& origin,
                                             std::string& error) {
        auto fail = [&](const std::string& path, const std::string& expected) {
            error = origin + ": " + path + ": " + expected;
            return std::nullopt;
        };
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) return fail("(document)", "expected JSON text");
        if (!doc.is_object()) return fail("(document)", "expected an object");
        // A misspelt field would otherwise be dropped without a word and play some other run.
        for (const auto& [key, value] : doc.items())
            if (key != "about" && key != "screen" && key != "touches")
                return fail(key, "unknown field (expected \"about\", \"screen\" or \"touches\")");
        const auto screen = doc.find("screen");
        if (screen == doc.end() || !IsPoint(*screen) || (*screen)[0].get<double>() != ScreenWidth ||
            (*screen)[1].get<double>() != ScreenHeight)
            return fail("screen", "expected [" + std::to_string(ScreenWidth) + ", " +
                                      std::to_string(ScreenHeight) + "], the screen the test plays on");
        const auto touches = doc.find("touches");
        if (touches == doc.end() || !touches->is_array() || touches->empty())
            return fail("touches", "expected a non-empty array");

        FingerScript script;
        bool down = false;
        Vec2 finger{0.0f};
        int nextFree = 0;  // the first frame not taken by an earlier touch
        for (size_t i = 0; i < touches->size(); ++i) {
            const nlohmann::json& t = (*touches)[i];
            const std::string path = "touches[" + std::to_string(i) + "]";
            if (!t.is_object()) return fail(path, "expected an object");
            for (const auto& [key, value] : t.items())
                if (key != "frame" && key != "press" && key != "move" && key != "frames" && key != "release")
                    return fail(path + "." + key, "unknown field");
            if (t.contains("frames") && !t.contains("move"))
                return fail(path + ".frames", "expected only with \"move\"");
            const auto frame = t.find("frame");
            if (frame == t.end() || !frame->is_number_integer() || frame->get<int64_t>() < nextFree ||
                frame->get<int64_t>() > WinDeadline)
                return fail(path + ".frame", "expected a whole frame number from " +
                                                 std::to_string(nextFree) + " (after the touch before) to " +
                                                 std::to_string(WinDeadline));
            const int at = frame->get<int>();
            const int kinds = static_cast<int>(t.contains("press")) + static_cast<int>(t.contains("move")) +
                              static_cast<int>(t.contains("release"));
            if (kinds != 1) return fail(path, "expected exactly one of \"press\", \"move\", \"release\"");
            if (t.contains("press")) {
                if (down)
                    return fail(path + ".press", "expected the finger to be up (it was never released)");
                if (!OnScreen(t["press"])) return fail(path + ".press", ScreenPointExpected());
                finger = PointOf(t["press"]);
                script.Put(at, {Kind::Press, finger});
                down = true;
                nextFree = at + 1;
            } else if (t.contains("move")) {
                if (!down) return fail(path + ".move", "expected the finger to be down (press it first)");
                if (!OnScreen(t["move"])) return fail(path + ".move", ScreenPointExpected());
                int steps = 1;
                if (const auto f = t.find("frames"); f != t.end()) {
                    if (!f->is_number_integer() || f->get<int64_t>() < 1 || f->get<int64_t>() > 600)
                        return fail(path + ".frames", "expected a whole number of frames from 1 to 600");
                    steps = f->get<int>();
                }
                const Vec2 from = finger, to = PointOf(t["move"]);
                for (int k = 1; k <= steps; ++k)
                    script.Put(at + k - 1,
                               {Kind::Move, from + (to - from) * (static_cast<float>(k) / steps)});
                finger = to;
                nextFree = at + steps;
            } else {
                if (t["release"] != true) return fail(path + ".release", "expected true");
                if (!down) return fail(path + ".release", "expected the finger to be down (press it first)");
                script.Put(at, {Kind::Release, finger});
                down = false;
                nextFree = at + 1;
            }
        }
        return script;
    }

    // Frames from the first touch through the last step.
    int Length() const { return static_cast<int>(steps.size()); }
    const std::optional<Step>& At(int frame) const {
        static const std::optional<Step> none;
        return frame >= 0 && frame < Length() ? steps[static_cast<size_t>(frame)] : none;
    }
    // Hands frame `frame`'s step to the finger; the game sees it in the next frame it runs.
    void Feed(int frame, Engine::SyntheticInput& finger) const {
        const auto& step = At(frame);
        if (!step) return;
        switch (step->kind) {
            case Kind::Press:
                finger.Press(step->at);
                break;
            case Kind::Move:
                finger.Move(step->at);
                break;
            case Kind::Release:
                finger.Release(step->at);
                break;
        }
    }

private:
    static bool IsPoint(const nlohmann::json& j) {
        return j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number();
    }
    static bool OnScreen(const nlohmann::json& j) {
        if (!IsPoint(j)) return false;
        const double x = j[0].get<double>(), y = j[1].get<double>();
        return x >= 0 && x <= ScreenWidth && y >= 0 && y <= ScreenHeight;
    }
    static std::string ScreenPointExpected() {
        return "expected [x, y] inside the " + std::to_string(ScreenWidth) + "x" +
               std::to_string(ScreenHeight) + " screen";
    }
    static Vec2 PointOf(const nlohmann::json& j) { return Vec2(j[0].get<float>(), j[1].get<float>()); }
    void Put(int frame, Step step) {
        if (static_cast<size_t>(frame) >= steps.size()) steps.resize(static_cast<size_t>(frame) + 1);
        steps[static_cast<size_t>(frame)] = step;
    }

    std::vector<std::optional<Step>> steps;
};

// ---- one scripted play of the first level ------------------------------------------------------

struct Moment {
    GameState state = GameState::Init;
    int numberLevel = 0;
    int collectablesLeft = 0;  // on the road, still to be taken
    bool hintShown = false;
    bool winShown = false;
    bool failShown = false;
    bool nextButtonShown = false;
    // The multiplier meter, whose spin and skip are the way on meanwhile.
    bool spinShown = false;
    int levelScore = 0;  // what the win screen says was earned
    std::string rewardPercent;  // the reward progress the win screen shows, while the track lasts
    Image shot;          // empty without a renderer
};

struct Outcome {
    std::string problem;  // empty when the run reached its settled win screen
    Moment startPanel, midRun, winPanel;
    bool bonusReached = false;
    int numberLevelAtBonus = 0;
};

Game::UIManager* Ui(App::GameSession& session) {
    return session.World().Find<Game::UIManager>();
}

bool Shown(const Engine::Ref<Engine::GameObject>& object) {
    return object && object->ActiveInHierarchy();
}

Moment Capture(App::GameSession& session) {
    Moment m;
    if (const auto* state = VantorCore::GameStateHandler::Instance()) m.state = state->CurrentState();
    if (const auto* player = Game::PlayerManager::Instance()) m.numberLevel = player->NumberLevel();
    for (const auto* c : session.World().FindAll<Game::CollectableController>())
        if (!c->ForSideRoad() && !c->IsDestroying()) ++m.collectablesLeft;
    if (const Game::UIManager* ui = Ui(session)) {
        m.hintShown = Shown(ui->tutorialObj);
        // While the reward track lasts, its progress panel stands in for the win panel.
        const bool progress = Shown(ui->progressRoot);
        m.winShown = Shown(ui->winPanel) || progress;
        m.failShown = Shown(ui->gameOverPanel);
        m.levelScore = ui->LevelScore();
        const Engine::Ui::Button* nextButton = ui->nextLevelButton.Get();
        if (progress) {
            if (const auto* panel = ui->progressRoot->GetComponentInChildren<Game::LevelEndUIReciver>()) {
                nextButton = panel->nextButton.Get();
                if (const auto* label = panel->percentText.Get()) m.rewardPercent = label->Text();
            }
        }
        if (const auto* spin = dynamic_cast<const Game::SpinController*>(ui->SpinWheel()))
            m.spinShown = spin->root && spin->root->ActiveInHierarchy() && spin->spinButton &&
                          spin->spinButton->GetComponent<Engine::Ui::RectTransform>()->LaidOut();
        if (const auto* next = nextButton)
            m.nextButtonShown = next->GetGameObject().ActiveInHierarchy() &&
                                next->GetComponent<Engine::Ui::RectTransform>() &&
                                next->GetComponent<Engine::Ui::RectTransform>()->LaidOut();
    }
    m.shot = session.Screenshot();
    return m;
}

// The level is loaded, the loading screen has gone and it waits for the first touch with its hint.
bool WaitingForFirstTouch(App::GameSession& session) {
    const auto* state = VantorCore::GameStateHandler::Instance();
    const Game::UIManager* ui = Ui(session);
    return session.World().Scenes().ActiveScene().Name() == App::GameProgram::GameScene && state &&
           state->CurrentState() == GameState::Init && Game::PlayerManager::Exists() &&
           !Game::LoadingStateHandler::InLoadingScreen() && ui && Shown(ui->tutorialObj);
}

// Plays the first level from the program's start with `script`, drawing through `platform` when one
// is given (null: logic only). A fresh data folder and a fixed seed make it the same run every time.
Outcome PlayLevelOne(Engine::Platform* platform, const FingerScript& script) {
    Outcome out;
    App::SessionOptions options;
    options.width = ScreenWidth;
    options.height = ScreenHeight;
    options.seed = Seed;
    App::GameSession session(options, platform);
    session.Start();
    // One frame of the whole program; `look` sees the frame just drawn, before the platform presents
    // it (a presented frame can no longer be read back).
    auto step = [&](auto&& look) {
        if (platform) platform->PollEvents();
        session.Frame(1.0f / 60.0f);
        look();
        if (platform) platform->EndFrame();
    };

    for (int frame = 0; !WaitingForFirstTouch(session); ++frame) {
        if (frame >= StartPanelDeadline) {
            out.problem = "the first level was not waiting for its first touch after " +
                          std::to_string(frame) + " frames";
            return out;
        }
        step([] {});
    }
    for (int i = 1; i <= StartPanelSettleFrames; ++i)
        step([&] {
            if (i == StartPanelSettleFrames) out.startPanel = Capture(session);
        });

    // Frames from the first touch, which is the script's frame 0.
    int winShownAt = -1;
    bool lost = false, settled = false;
    for (int t = 0; !settled; ++t) {
        if (t > WinDeadline) {
            out.problem = "no win screen " + std::to_string(WinDeadline) + " frames after the first touch";
            return out;
        }
        script.Feed(t, session.Finger());
        step([&] {
            const auto* state = VantorCore::GameStateHandler::Instance();
            if (!out.bonusReached && state && state->CurrentState() == GameState::Bonus) {
                out.bonusReached = true;
                if (const auto* player = Game::PlayerManager::Instance())
                    out.numberLevelAtBonus = player->NumberLevel();
            }
            if (t == MidRunFrame) out.midRun = Capture(session);
            const Game::UIManager* ui = Ui(session);
            lost = ui && Shown(ui->gameOverPanel);
            if (winShownAt < 0 && ui && (Shown(ui->winPanel) || Shown(ui->progressRoot))) winShownAt = t;
            // Every touch of the script has been made, and the win card has come to rest.
            settled = winShownAt >= 0 && t >= MidRunFrame && t >= script.Length() &&
                      t - winShownAt >= WinSettleFrames;
            if (settled) out.winPanel = Capture(session);
        });
        if (lost) {
            out.problem = "the level was lost, " + std::to_string(t) + " frames after the first touch";
            return out;
        }
    }
    session.World().SendApplicationQuit();
    return out;
}

// ---- stored pictures ---------------------------------------------------------------------------

bool UpdatingGoldens() {
    const char* v = std::getenv("VANTOR_UPDATE_GOLDEN");
    return v && std::string(v) == "1";
}

size_t DistinctColours(const Image& image) {
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 3 < image.pixels.size(); i += 4)
        colours.insert(static_cast<uint32_t>(image.pixels[i]) << 16 |
                       static_cast<uint32_t>(image.pixels[i + 1]) << 8 | image.pixels[i + 2]);
    return colours.size();
}

// The expected picture in grey, with every differing pixel in red (brighter for a bigger difference),
// so a glance shows where the pictures part.
Image DifferenceImage(const Image& expected, const Image& actual) {
    Image diff(actual.width, actual.height);
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            const uint8_t* e = expected.At(x, y);
            const uint8_t* a = actual.At(x, y);
            uint8_t* d = diff.At(x, y);
            int delta = 0;
            for (int c = 0; c < 3; ++c) delta = std::max(delta, std::abs(int(e[c]) - int(a[c])));
            if (delta == 0) {
                const uint8_t grey = static_cast<uint8_t>((e[0] * 30 + e[1] * 59 + e[2] * 11) / 100 / 3 + 40);
                d[0] = d[1] = d[2] = grey;
            } else {
                d[0] = static_cast<uint8_t>(std::min(255, 128 + delta));
                d[1] = d[2] = 0;
            }
            d[3] = 255;
        }
    return diff;
}

// Compares `shot` with the stored picture `name`, or stores it when updating. On a mismatch this
// run's picture and a difference picture are written to the build's test output, and their paths
// are in the failure message.
void ExpectMatchesGolden(const Image& shot, const std::string& name) {
    SCOPED_TRACE(name);
    ASSERT_EQ(shot.width, ScreenWidth);
    ASSERT_EQ(shot.height, ScreenHeight);
    // A blank or single-colour frame would make a golden that checks nothing.
    ASSERT_GT(DistinctColours(shot), 64u)
        << "the " << name << " frame is nearly one colour; nothing was drawn";

    const fs::path golden = fs::path(VANTOR_SHOT_GOLDEN_DIR) / (name + ".png");
    std::string error;
    if (UpdatingGoldens()) {
        fs::create_directories(golden.parent_path());
        ASSERT_TRUE(Engine::SavePng(golden.string(), shot, &error)) << error;
        std::cout << "stored " << golden.string() << "\n";
        return;
    }
    ASSERT_TRUE(fs::exists(golden)) << "no stored picture " << golden.string()
                                    << "; store one with VANTOR_UPDATE_GOLDEN=1, look at it, and check it in";
    const auto expected = Engine::LoadPng(golden.string(), &error);
    ASSERT_TRUE(expected) << error;
    ASSERT_EQ(expected->width, shot.width) << golden.string();
    ASSERT_EQ(expected->height, shot.height) << golden.string();

    size_t differing = 0;
    int left = shot.width, top = shot.height, right = -1, bottom = -1;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (!std::equal(shot.At(x, y), shot.At(x, y) + 4, expected->At(x, y))) {
                ++differing;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (differing == 0) return;
    const fs::path outDir = VANTOR_SHOT_OUTPUT_DIR;
    fs::create_directories(outDir);
    const fs::path actualPath = outDir / (name + "-actual.png");
    const fs::path diffPath = outDir / (name + "-diff.png");
    Engine::SavePng(actualPath.string(), shot);
    Engine::SavePng(diffPath.string(), DifferenceImage(*expected, shot));
    ADD_FAILURE() << differing << " of " << shot.width * shot.height << " pixels differ from "
                  << golden.string() << ", within x " << left << ".." << right << ", y " << top << ".."
                  << bottom << " (rows from the top)\n  this run:   " << actualPath.string()
                  << "\n  difference: " << diffPath.string()
                  << "\n  if the change is meant, store the new pictures with VANTOR_UPDATE_GOLDEN=1";
}

// ---- the tests ---------------------------------------------------------------------------------

// A fresh data folder per test (a new player), the shipped assets, and the script.
class GameScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        data = fs::temp_directory_path() /
               (std::string("vantor-shots-") + info->test_suite_name() + "-" + info->name());
        fs::remove_all(data);
        fs::create_directories(data);
        Engine::DataFolder::SetOverride(data);
        Engine::Assets::SetRoot(VANTOR_ASSETS_DIR);
        std::string error;
        script = FingerScript::Load(VANTOR_SHOT_SCRIPT, error);
        ASSERT_TRUE(script) << error;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }

    // What every play of the script must show, with or without pictures.
    static void ExpectAWonRun(const Outcome& run) {
        ASSERT_EQ(run.problem, "");
        EXPECT_EQ(run.startPanel.state, GameState::Init);
        EXPECT_TRUE(run.startPanel.hintShown) << "the start panel shows how to steer";
        EXPECT_FALSE(run.startPanel.winShown || run.startPanel.failShown);

        EXPECT_EQ(run.midRun.state, GameState::InGame) << "the first press starts the run";
        EXPECT_FALSE(run.midRun.hintShown) << "the hint goes once the run is under way";
        EXPECT_GT(run.midRun.numberLevel, run.startPanel.numberLevel)
            << "the ball has taken its first pickups";
        EXPECT_GT(run.midRun.collectablesLeft, 0) << "and there is more on the road ahead";
        EXPECT_LT(run.midRun.collectablesLeft, run.startPanel.collectablesLeft);

        // Holding the finger still takes only the pickups in the middle of the road; the script
        // steers into nearly all of them.
        EXPECT_LE(run.winPanel.collectablesLeft * 10, run.startPanel.collectablesLeft)
            << run.winPanel.collectablesLeft << " of " << run.startPanel.collectablesLeft
            << " pickups were left";
        EXPECT_TRUE(run.bonusReached) << "a won level goes through the bonus walls";
        EXPECT_GT(run.numberLevelAtBonus, run.midRun.numberLevel);
        EXPECT_TRUE(run.winPanel.winShown);
        EXPECT_FALSE(run.winPanel.failShown);
        EXPECT_TRUE(run.winPanel.nextButtonShown || run.winPanel.spinShown)
            << "the win screen offers the next level";
        EXPECT_TRUE(run.winPanel.spinShown) << "the win screen offers the multiplier meter";
        EXPECT_GT(run.winPanel.levelScore, 0) << "the bonus walls paid";
        // The first reward comes with level 3: a third of the way there after level 1.
        EXPECT_EQ(run.winPanel.rewardPercent, "33%");
    }

    fs::path data;
    std::optional<FingerScript> script;
};

// First in the file, so first in the process when the whole program runs: particle effects take
// their seeds from a counter that lives as long as the process, and a game played before this one
// in the same process would scatter the sparkles differently. (ctest runs every case on its own.)
TEST_F(GameScreenshotTest, StartPanelMidRunAndWinScreenMatchTheStoredPictures) {
    std::string why;
    auto platform = Engine::RenderTest::OpenGlPlatform(ScreenWidth, ScreenHeight, why);
    if (!platform) GTEST_SKIP() << "no OpenGL ES context available: " << why;
    // The session (and its renderer) goes before the platform's context.
    const Outcome run = PlayLevelOne(platform.get(), *script);
    platform.reset();
    ExpectAWonRun(run);
    if (!run.problem.empty()) return;
    ExpectMatchesGolden(run.startPanel.shot, "level1-start-panel");
    ExpectMatchesGolden(run.midRun.shot, "level1-mid-run");
    ExpectMatchesGolden(run.winPanel.shot, "level1-win-screen");
}

// Without pictures: the script still has to win the level, so a broken script is caught even where
// no GL can be had.
TEST_F(GameScreenshotTest, TheScriptWinsTheFirstLevelHeadless) {
    const Outcome run = PlayLevelOne(nullptr, *script);
    ExpectAWonRun(run);
    EXPECT_TRUE(run.winPanel.shot.Empty());
}

// A script that cannot be followed says which touch is wrong and how, instead of playing some
// other run.
TEST(FingerScriptTest, ABrokenScriptIsRefusedWithTheTouchAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* path;
        const char* expected;
    };
    const Case cases[] = {
        {"[1, 2", "(document)", "expected JSON text"},
        {R"({"screen": [540, 960], "touches": [{"frame": 0, "press": [1, 1]}]})", "screen",
         "expected [540, 1170]"},
        {R"({"screen": [540, 1170], "touches": []})", "touches", "non-empty array"},
        {R"({"screen": [540, 1170], "touches": [{"frame": 0, "move": [1, 1]}]})", "touches[0].move",
         "finger to be down"},
        {R"({"screen": [540, 1170], "touches": [{"frame": 0, "press": [1, 1]}, {"frame": 4, "press": [1, 1]}]})",
         "touches[1].press", "finger to be up"},
        {R"({"screen": [540, 1170], "touches": [{"frame": 0, "press": [600, 1]}]})", "touches[0].press",
         "inside the 540x1170 screen"},
        {R"({"screen": [540, 1170], "touches": [{"frame": 0, "press": [1, 1]}, {"frame": 5, "move": [9, 1], "frames": 10},
             {"frame": 12, "release": true}]})",
         "touches[2].frame", "from 15"},
        {R"({"screen": [540, 1170], "touches": [{"frame": 0, "press": [1, 1], "release": true}]})",
         "touches[0]", "exactly one of"},
        {R"({"screen": [540, 1170], "touches": [{"frame": 0, "press": [1, 1]}, {"frame": 1, "move": [2, 2], "frames": 0}]})",
         "touches[1].frames", "from 1 to 600"},
        {R"({"screen": [540, 1170], "touchs": [{"frame": 0, "press": [1, 1]}]})", "touchs", "unknown field"},
        {R"({"screen": [540, 1170], "touches": [{"frame": 0, "press": [1, 1]}, {"frame": 1, "move": [2, 2], "frame_count": 3}]})",
         "touches[1].frame_count", "unknown field"},
        {R"({"screen": [540, 1170], "touches": [{"frame": 0, "press": [1, 1], "frames": 3}]})",
         "touches[0].frames", "only with \"move\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(FingerScript::Parse(c.text, "bad.json", error)) << c.text;
        EXPECT_NE(error.find(std::string("bad.json: ") + c.path + ": "), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST(FingerScriptTest, AMoveGlidesToItsPointOneStepAFrame) {
    std::string error;
    const auto script = FingerScript::Parse(
        R"({"about": "a short glide", "screen": [540, 1170], "touches": [{"frame": 2, "press": [100, 400]},
            {"frame": 5, "move": [160, 430], "frames": 3}, {"frame": 8, "release": true}]})",
        "glide.json", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->Length(), 9);
    using K = FingerScript::Kind;
    struct Expected {
        int frame;
        K kind;
        Vec2 at;
    };
    const Expected steps[] = {{2, K::Press, {100, 400}},
                              {5, K::Move, {120, 410}},
                              {6, K::Move, {140, 420}},
                              {7, K::Move, {160, 430}},
                              {8, K::Release, {160, 430}}};
    int checked = 0;
    for (int frame = 0; frame < script->Length(); ++frame) {
        const auto& step = script->At(frame);
        const auto* want = std::find_if(std::begin(steps), std::end(steps),
                                        [&](const Expected& e) { return e.frame == frame; });
        if (want == std::end(steps)) {
            EXPECT_FALSE(step) << "frame " << frame << " has no touch";
            continue;
        }
        ASSERT_TRUE(step) << "frame " << frame;
        EXPECT_EQ(step->kind, want->kind) << "frame " << frame;
        EXPECT_NEAR(step->at.x, want->at.x, 1e-4f) << "frame " << frame;
        EXPECT_NEAR(step->at.y, want->at.y, 1e-4f) << "frame " << frame;
        ++checked;
    }
    EXPECT_EQ(checked, 5);
}

}  // namespace
