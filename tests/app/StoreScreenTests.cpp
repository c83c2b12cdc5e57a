// The store as the program shows it: its screen on a 540x1170 phone against a stored picture, a
// remote sky and fog seen in a drawn frame, the remote forced opening, and the built-in player
// buying a costume through the store's buttons. Pictures are exact (Mesa's software renderer draws
// the same bytes every run); VANTOR_UPDATE_GOLDEN=1 stores new ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/GameProgram.h"
#include "app/GameSession.h"
#include "engine/core/World.h"
#include "engine/render/Image.h"
#include "engine/render/ImageFile.h"
#include "engine/storage/Assets.h"
#include "engine/storage/DataFolder.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateHandler.h"
#include "game/core/LoadingStateHandler.h"
#include "game/cosmetic/StoreUIManager.h"
#include "game/level/Level.h"
#include "game/level/RemoteMaterialChanger.h"
#include "game/player/PlayerManager.h"
#include "game/remote/PublisherExtension.h"
#include "tests/render/GlTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Engine::Image;
using VantorCore::GameState;

constexpr int ScreenWidth = 540;
constexpr int ScreenHeight = 1170;
constexpr int StartDeadline = 60 * 20;
// Far off beside the road, just under the horizon, in the frame of the first level's start panel.
constexpr int SkyFarX = 60;
constexpr int SkyFarY = 200;

class StoreScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        data = fs::temp_directory_path() /
               (std::string("vantor-store-") + info->test_suite_name() + "-" + info->name());
        fs::remove_all(data);
        fs::create_directories(data);
        Engine::DataFolder::SetOverride(data);
        Engine::Assets::SetRoot(VANTOR_ASSETS_DIR);
        // Remote values are read once per process; every session here starts from its own.
        Game::PublisherExtension::ClearCaches();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }

    static App::SessionOptions Options() {
        App::SessionOptions options;
        options.width = ScreenWidth;
        options.height = ScreenHeight;
        options.seed = 7;
        return options;
    }

    // The first level up and waiting for its first touch (the loading screen gone).
    static bool OnStartPanel(App::GameSession& session) {
        const auto* state = VantorCore::GameStateHandler::Instance();
        return session.World().Scenes().ActiveScene().Name() == App::GameProgram::GameScene && state &&
               Game::PlayerManager::Exists() && !Game::LoadingStateHandler::InLoadingScreen() &&
               session.World().Find<Game::Level>();
    }

    // Runs frames until `done` holds (false after the deadline), then `settle` more; the picture is
    // of the last frame drawn.
    template <class Done>
    static bool RunUntil(App::GameSession& session, Engine::Platform* platform, Done done, int settle,
                         Image* shot) {
        auto frame = [&](bool last) {
            if (platform) platform->PollEvents();
            session.Frame(1.0f / 60.0f);
            if (last && shot) *shot = session.Screenshot();
            if (platform) platform->EndFrame();
        };
        int f = 0;
        for (; !done(); ++f) {
            if (f > StartDeadline) return false;
            frame(false);
        }
        for (int i = 1; i <= settle; ++i) frame(i == settle);
        return true;
    }

    fs::path data;
};

bool UpdatingGoldens() {
    const char* v = std::getenv("VANTOR_UPDATE_GOLDEN");
    return v && std::string(v) == "1";
}

void ExpectMatchesGolden(const Image& shot, const std::string& name) {
    ASSERT_EQ(shot.width, ScreenWidth);
    ASSERT_EQ(shot.height, ScreenHeight);
    const fs::path golden = fs::path(VANTOR_SHOT_GOLDEN_DIR) / (name + ".png");
    std::string error;
    if (UpdatingGoldens()) {
        ASSERT_TRUE(Engine::SavePng(golden.string(), shot, &error)) << error;
        std::cout << "stored " << golden.string() << "\n";
        return;
    }
    const auto expected = Engine::LoadPng(golden.string(), &error);
    ASSERT_TRUE(expected) << error << "; store one with VANTOR_UPDATE_GOLDEN=1, look at it, and check it in";
    ASSERT_EQ(expected->width, shot.width);
    ASSERT_EQ(expected->height, shot.height);
    size_t differing = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (!std::equal(shot.At(x, y), shot.At(x, y) + 4, expected->At(x, y))) ++differing;
    if (differing == 0) return;
    const fs::path out = fs::path(VANTOR_SHOT_OUTPUT_DIR) / (name + "-actual.png");
    fs::create_directories(out.parent_path());
    Engine::SavePng(out.string(), shot);
    ADD_FAILURE() << differing << " pixels differ from " << golden.string() << "; this run: " << out.string();
}

struct Rgb {
    int r, g, b;
};
Rgb At(const Image& image, int x, int y) {
    const uint8_t* p = image.At(x, y);
    return {p[0], p[1], p[2]};
}
int Distance(Rgb a, Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
Rgb Of(const Engine::Color& c) {
    return {static_cast<int>(c.x * 255.0f + 0.5f), static_cast<int>(c.y * 255.0f + 0.5f),
            static_cast<int>(c.z * 255.0f + 0.5f)};
}

TEST_F(StoreScreenTest, TheStoreScreenMatchesTheStoredPicture) {
    std::string why;
    auto platform = Engine::RenderTest::OpenGlPlatform(ScreenWidth, ScreenHeight, why);
    if (!platform) GTEST_SKIP() << "no OpenGL ES context available: " << why;
    Image shot;
    {
        App::SessionOptions options = Options();
        options.game.screen = "store";
        App::GameSession session(options, platform.get());
        session.Start();
        auto open = [&] {
            const auto* store = session.World().Find<Game::StoreUIManager>();
            return store && store->StoreIsOpen();
        };
        ASSERT_TRUE(RunUntil(session, platform.get(), open, 60, &shot)) << "the store never opened";
        const auto* state = VantorCore::GameStateHandler::Instance();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->CurrentState(), GameState::Store);
        session.World().SendApplicationQuit();
    }
    platform.reset();
    ExpectMatchesGolden(shot, "store-screen");
}

// The night sky of the shipped looks (index 3) over the first level: the sky is its colour, and
// far along the road the fog has turned to the night's.
TEST_F(StoreScreenTest, ARemoteSkyAndFogOverrideIsSeenInTheFrame) {
    std::string why;
    auto platform = Engine::RenderTest::OpenGlPlatform(ScreenWidth, ScreenHeight, why);
    if (!platform) GTEST_SKIP() << "no OpenGL ES context available: " << why;
    auto picture = [&](std::vector<std::string> remote) {
        Image shot;
        Game::PublisherExtension::ClearCaches();
        std::error_code ignored;
        fs::remove_all(data, ignored);
        fs::create_directories(data);
        App::SessionOptions options = Options();
        options.game.remoteOverrides = std::move(remote);
        App::GameSession session(options, platform.get());
        session.Start();
        EXPECT_TRUE(RunUntil(
            session, platform.get(), [&] { return OnStartPanel(session); }, 30, &shot));
        session.World().SendApplicationQuit();
        return shot;
    };
    const Image own = picture({});
    const Image night = picture({"v0_override_level_skybox_material=1,3"});
    platform.reset();
    ASSERT_FALSE(own.Empty());
    ASSERT_FALSE(night.Empty());
    // Kept for a look when the colours are not what is expected.
    fs::create_directories(VANTOR_SHOT_OUTPUT_DIR);
    Engine::SavePng((fs::path(VANTOR_SHOT_OUTPUT_DIR) / "sky-own.png").string(), own);
    Engine::SavePng((fs::path(VANTOR_SHOT_OUTPUT_DIR) / "sky-night.png").string(), night);

    Engine::World scratch;
    auto* looks = scratch.CreateObject("Looks")->AddComponent<Game::RemoteMaterialChanger>();
    Game::AddShippedRemoteLooks(*looks);
    ASSERT_GT(looks->fogColorList.size(), 3u);
    const Rgb fog = Of(looks->fogColorList[3]);

    // High in the frame, right of the level pill: open sky.
    const Rgb skyOwn = At(own, 470, 140), skyNight = At(night, 470, 140);
    EXPECT_LT(skyNight.r + skyNight.g + skyNight.b, 3 * 150) << "a dark sky";
    EXPECT_GT(skyNight.b, skyNight.r + 30) << "a blue night";
    EXPECT_GT(Distance(skyOwn, skyNight), 90) << "not the level's own sky";
    // Where the road meets the sky, far off: the fog's colour.
    const Rgb farOwn = At(own, SkyFarX, SkyFarY), farNight = At(night, SkyFarX, SkyFarY);
    EXPECT_LT(Distance(farNight, fog), Distance(farOwn, fog)) << "the far road took the night's fog";
    EXPECT_LT(Distance(farNight, fog), 120);
}

// The remote list names level 1: the store opens by itself as the level comes up, and the save
// remembers it.
TEST_F(StoreScreenTest, TheStoreOpensByItselfAtARemoteLevelOnce) {
    App::SessionOptions options = Options();
    options.game.remoteOverrides = {"v1_store_force_open_level_Keys=1,4"};
    App::GameSession session(options, nullptr);
    session.Start();
    ASSERT_TRUE(RunUntil(
        session, nullptr, [&] { return OnStartPanel(session); }, 10, nullptr));
    const auto* store = session.World().Find<Game::StoreUIManager>();
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->StoreIsOpen());
    EXPECT_EQ(VantorCore::GameStateHandler::Instance()->CurrentState(), GameState::Store);
    const auto* gm = session.World().Find<Game::GameManager>();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(gm->ActiveSaveData()->remoteStoreForceLevels, "1,");
    std::ifstream saved(data / "SaveFile.vantor");
    std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("\"remoteStoreForceLevels\":\"1,\""), std::string::npos) << text;
    session.World().SendApplicationQuit();
}

// With money enough for one, the built-in player opens the store, scrolls to the cheapest costume
// on sale, buys it and wears it before the run.
TEST_F(StoreScreenTest, TheBuiltInPlayerBuysTheCheapestCostumeAndWearsIt) {
    {
        std::ofstream save(data / "SaveFile.vantor");
        save << R"({"score":350})";
    }
    App::SessionOptions options = Options();
    options.autoplay = true;
    App::GameSession session(options, nullptr);
    // Offers declined: the one-time offer's money price would otherwise come first and leave too
    // little for the costume.
    session.Autoplayer()->offers = App::OfferPolicy::Decline;
    session.Start();
    for (int frame = 0; frame < 60 * 60 * 4 && session.Autoplayer()->Runs().empty(); ++frame) session.Frame();
    ASSERT_FALSE(session.Autoplayer()->Runs().empty());
    const App::RunRecord& run = session.Autoplayer()->Runs().front();
    EXPECT_EQ(run.wears, "Frog") << "the cheapest costume on sale, 300";
    EXPECT_NE(App::AutoPlayer::Describe(run).find("wears Frog"), std::string::npos);
    session.World().SendApplicationQuit();
}

}  // namespace
