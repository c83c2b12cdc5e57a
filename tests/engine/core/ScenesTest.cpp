/*
 * Loads, swaps and unloads scenes in a World and checks which scene is active and which hooks ran.
 * The fixture registers two scene builders; their recorders, and any that a test adds, write to
 * one journal shared by the whole process, so it is emptied before each test and again where setup
 * lines would get in the way.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "tests/engine/core/Recorder.h"

using namespace Engine;
using EngineTest::Journal;
using EngineTest::Recorder;

namespace {

using Lines = std::vector<std::string>;

class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Journal().clear();
        world.Scenes().Register("Logo",
                                [](Scene& s) { s.CreateObject("Logo")->AddComponent<Recorder>("Logo"); });
        world.Scenes().Register("Game", [](Scene& s) {
            GameObject* root = s.CreateObject("Root");
            root->AddComponent<Recorder>("Root");
            s.CreateObject("Child", &root->GetTransform())->AddComponent<Recorder>("Child");
        });
    }
    World world;
};

TEST_F(ScenesTest, LoadsByNameAndBuildIndex) {
    // Game was registered second, so its index is 1, and LoadScene(1) below picks it by number.
    EXPECT_EQ(world.Scenes().BuildIndexOf("Game"), 1);
    ASSERT_TRUE(world.Scenes().LoadScene("Logo"));
    EXPECT_EQ(world.ActiveScene().Name(), "Logo");
    ASSERT_TRUE(world.Scenes().LoadScene(1));
    EXPECT_EQ(world.ActiveScene().Name(), "Game");
    EXPECT_EQ(world.ActiveScene().BuildIndex(), 1);
    EXPECT_FALSE(world.Scenes().LoadScene("Nowhere"));
    EXPECT_FALSE(world.Scenes().LoadScene(7));
    EXPECT_EQ(world.Scenes().LoadedScenes().size(), 1u);
}

TEST_F(ScenesTest, SingleLoadDestroysTheRestButNotPersistentObjects) {
    world.Scenes().LoadScene("Logo");
    GameObject* keeper = world.CreateObject("Keeper");
    keeper->AddComponent<Recorder>("Keeper");
    world.DontDestroyOnLoad(keeper);
    Journal().clear();

    world.Scenes().LoadScene("Game");
    // Logo is torn down before Game is built. AddComponent runs Awake and OnEnable at once, so
    // Root's pair comes before Child's, and Start is absent because no frame has run.
    EXPECT_EQ(Journal(), (Lines{"Logo.OnDisable", "Logo.OnDestroy", "Root.Awake", "Root.OnEnable",
                                "Child.Awake", "Child.OnEnable"}));
    EXPECT_EQ(keeper->GetScene(), &world.PersistentScene());
    EXPECT_EQ(world.FindAll<Recorder>().size(), 3u);
    EXPECT_EQ(world.FindAll<Recorder>().back()->tag, "Keeper");
}

TEST_F(ScenesTest, AdditiveLoadKeepsTheActiveScene) {
    world.Scenes().LoadScene("Logo");
    world.Scenes().LoadScene("Game", LoadSceneMode::Additive);
    EXPECT_EQ(world.ActiveScene().Name(), "Logo");
    EXPECT_EQ(world.FindAll<Recorder>().size(), 3u);
    EXPECT_TRUE(world.Scenes().UnloadScene("Logo"));
    EXPECT_EQ(world.ActiveScene().Name(), "Game");
}

TEST_F(ScenesTest, ALoadAskedForDuringAFrameHappensAtItsEnd) {
    world.Scenes().LoadScene("Logo");
    auto* logo = world.Find<Recorder>();
    logo->onUpdate = [&](Recorder&) {
        world.Scenes().LoadScene("Game");
        EXPECT_EQ(world.ActiveScene().Name(), "Logo");
    };
    // The load asked for inside Update waits, so the callback still sees Logo; once Frame returns,
    // the logo pointer must not be used.
    world.Frame(0.01f);
    EXPECT_EQ(world.ActiveScene().Name(), "Game");
    EXPECT_EQ(world.Find<Recorder>()->tag, "Root");
}

}  // namespace
