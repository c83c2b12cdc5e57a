/*
 * Follows the way from the loading scene to the game scene. The fixture registers both scenes;
 * ScreenLoader shows its canvas, raises the loading status, waits and loads the game scene. A
 * BetweenScenesValueSetter, when present, lowers the status again a little later. The status is
 * static, so the fixture resets it before each test and records its changes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "game/core/BetweenScenesValueSetter.h"
#include "game/core/LoadingStateHandler.h"
#include "game/core/ScreenLoader.h"

namespace GameCoreTests {
namespace {

using Game::LoadingStateHandler;

class LoadingSceneTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        // The reset happens before the listener is connected, so it does not appear in the
        // recorded statuses.
        LoadingStateHandler::ChangeLoadingStatus(false);
        statuses.clear();
        connection = LoadingStateHandler::OnLoadingStatusChanged().Connect([this](bool s) { statuses.push_back(s); });
        // The builder runs when the scene is loaded and reads canDelay and delayTime at that
        // moment, so a test has to set them before LoadScene.
        world->Scenes().Register("LoadingScene", [this](Engine::Scene& scene) {
            Engine::GameObject* canvas = scene.CreateObject("Canvas");
            // The canvas starts hidden, so finding it active later proves that the loader switched
            // it on.
            canvas->SetActive(false);
            this->canvas = canvas;
            auto* loader = scene.CreateObject("Loader")->AddComponent<Game::ScreenLoader>();
            loader->SetCanvas(canvas);
            loader->SetCanDelay(canDelay);
            loader->SetDelayTime(delayTime);
        });
        world->Scenes().Register("GameScene", [](Engine::Scene& scene) { scene.CreateObject("Game"); });
    }
    void TearDown() override {
        // The event is static and the listener captures this fixture, so it must be disconnected
        // before the fixture goes away.
        connection.Disconnect();
        CoreFixture::TearDown();
    }
    const std::string& ActiveName() { return world->ActiveScene().Name(); }

    std::vector<bool> statuses;
    Engine::Connection connection;
    // Belongs to the loading scene, so it should be read only while that scene is active.
    Engine::GameObject* canvas = nullptr;
    bool canDelay = false;
    float delayTime = 0.5f;
};

TEST_F(LoadingSceneTest, WaitsItsDelayThenLoadsTheGameScene) {
    world->Scenes().LoadScene("LoadingScene");
    world->Frame(1.0f / 60.0f);
    ASSERT_EQ(ActiveName(), "LoadingScene");
    EXPECT_TRUE(LoadingStateHandler::InLoadingScreen());
    EXPECT_TRUE(canvas->ActiveSelf());
    world->RunFrames(20, 1.0f / 60.0f);
    EXPECT_EQ(ActiveName(), "LoadingScene") << "a third of the half second has passed";
    // With the 20 frames before, about 0.67 s have passed, which is beyond the delay of 0.5 s.
    world->RunFrames(20, 1.0f / 60.0f);
    EXPECT_EQ(ActiveName(), "GameScene");
}

// With canDelay set the wait comes from the remote value. The local 100 s would keep the loading
// scene up far beyond these two frames if it were used.
TEST_F(LoadingSceneTest, RemoteDelayOfZeroLoadsInTheFirstStep) {
    SetRemote({"mt_delay_first_loading_duration=0"});
    canDelay = true;
    delayTime = 100.0f;  // not used with canDelay
    world->Scenes().LoadScene("LoadingScene");
    world->Frame(1.0f / 60.0f);  // the loading scene comes up
    world->Frame(1.0f / 60.0f);  // its first frame: Start, the routine's first step, the load
    EXPECT_EQ(ActiveName(), "GameScene");
}

TEST_F(LoadingSceneTest, TheFlagIsClearedShortlyAfterTheGameSceneArrives) {
    world->CreateObject("Setter")->AddComponent<Game::BetweenScenesValueSetter>();
    world->CreateObject("Second")->AddComponent<Game::BetweenScenesValueSetter>();
    // The second setter needs this frame to remove itself. The one that remains must also survive
    // both scene changes, as it is fetched again through Instance afterwards.
    world->Frame(1.0f / 60.0f);
    ASSERT_EQ(world->FindAll<Game::BetweenScenesValueSetter>().size(), 1u) << "the later one destroyed itself";

    delayTime = 0.0f;
    world->Scenes().LoadScene("LoadingScene");
    world->RunFrames(3, 1.0f / 60.0f);
    ASSERT_EQ(ActiveName(), "GameScene");
    Game::BetweenScenesValueSetter* setter = Game::BetweenScenesValueSetter::Instance();
    ASSERT_NE(setter, nullptr);
    // The game scene is there, but the change to false is still waiting, so the flag must be read
    // as true here.
    EXPECT_TRUE(setter->HasPendingChange());
    EXPECT_TRUE(LoadingStateHandler::InLoadingScreen());
    world->RunFrames(24, 1.0f / 60.0f);  // 0.4 s
    EXPECT_FALSE(LoadingStateHandler::InLoadingScreen());
    // The whole history is compared, so a status announced twice would fail even if the final
    // value were right.
    EXPECT_EQ(statuses, (std::vector<bool>{true, false}));
}

TEST_F(LoadingSceneTest, DisablingTheSetterAppliesThePendingChangeAtOnce) {
    auto* setter = world->CreateObject("Setter")->AddComponent<Game::BetweenScenesValueSetter>();
    LoadingStateHandler::ChangeLoadingStatus(true);
    // No frame runs in this test, so the 10 s never pass and only the disabling can apply a
    // change. Had both requests been kept, a true would be recorded as well.
    setter->SetLoadingScreenValueLate(10.0f, true);
    setter->SetLoadingScreenValueLate(10.0f, false);  // replaces the first
    statuses.clear();
    setter->GetGameObject().SetActive(false);
    EXPECT_FALSE(LoadingStateHandler::InLoadingScreen());
    EXPECT_EQ(statuses, (std::vector<bool>{false}));
    EXPECT_FALSE(setter->HasPendingChange());
}

}  // namespace
}  // namespace GameCoreTests
