/*
 * Times the two start-up screens by game time: the loading text that steps through a list, and the
 * logo that moves on to the next scene. Watch runs frames and records each text change with its
 * moment, so the tests can compare both the order and the spacing of the steps. The logo test
 * registers empty scenes and polls the active scene's name instead.
 */
#include <string>
#include <vector>

#include "PresentationFixture.h"
#include "engine/core/Prefabs.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiObject.h"
#include "game/presentation/LoadingScreenAnimation.h"
#include "game/presentation/LogoScreen.h"
#include "game/presentation/ShellPrefabs.h"

namespace PresentationTests {
namespace {

using VantorCore::LoadingScreenAnimation;

class LoadingAndLogoTest : public PresentationFixture {
protected:
    struct Change {
        std::string text;
        double at;
    };
    // Runs frames and notes every change of the label's text with the game time it happened at.
    std::vector<Change> Watch(const Engine::Ui::Label& label, int frames) {
        std::vector<Change> changes;
        // The text present at the start is the baseline and is not recorded. A step that writes
        // the same text again leaves no entry, so a list with one text cannot be timed this way.
        std::string last = label.Text();
        for (int i = 0; i < frames; ++i) {
            world->Frame(Frame60);
            if (label.Text() != last) {
                last = label.Text();
                changes.push_back({last, Engine::Time::TimeSinceStart()});
            }
        }
        return changes;
    }
};

TEST_F(LoadingAndLogoTest, LoadingTextStepsEvery300MillisecondsAndWraps) {
    Engine::GameObject* canvas = Engine::Instantiate(Game::ShellPrefabs::LoadingCanvas);
    auto* animation = canvas->GetComponent<LoadingScreenAnimation>();
    ASSERT_NE(animation, nullptr);
    Engine::Ui::Label* label = animation->loadingText.Get();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Text(), "Loading");
    const std::vector<std::string> texts = animation->Texts();
    ASSERT_EQ(texts, (std::vector<std::string>{"Loading", "Loading.", "Loading..", "Loading..."}));

    const auto changes = Watch(*label, 60 * 3);
    // Three seconds hold about ten steps of 0.3 s; asking for eight leaves room at the end.
    ASSERT_GE(changes.size(), 8u);
    for (size_t i = 0; i < changes.size(); ++i) {
        // The index starts at 1, so the first step shows the second text, and it wraps after the last.
        EXPECT_EQ(changes[i].text, texts[(i + 1) % texts.size()]) << i;
        // The first step is measured from zero, because the fixture resets the game clock before
        // each test.
        const double since = i == 0 ? changes[0].at : changes[i].at - changes[i - 1].at;
        // A step is only seen at the end of a frame, so it may be off by up to one frame.
        EXPECT_NEAR(since, LoadingScreenAnimation::StepSeconds, Frame60 + 1e-4) << i;
    }
}

TEST_F(LoadingAndLogoTest, AnAuthoredPatternReplacesTheDefaultTexts) {
    Engine::GameObject* go = Engine::Ui::CreateUiObject("Loading");
    auto* label = go->AddComponent<Engine::Ui::Label>();
    auto* animation = go->AddComponent<LoadingScreenAnimation>();
    animation->loadingText = label;
    // Assigned after AddComponent but before the first frame, which is early enough to replace the
    // default texts.
    animation->stringPatternList = {"A", "B"};
    const auto changes = Watch(*label, 60 * 2);
    ASSERT_GE(changes.size(), 4u);
    EXPECT_EQ(animation->Texts(), (std::vector<std::string>{"A", "B"}));
    // The index starts at 1 here too, so the first recorded change is "B", then "A", and so on.
    for (size_t i = 0; i < changes.size(); ++i) EXPECT_EQ(changes[i].text, i % 2 == 0 ? "B" : "A") << i;
}

TEST_F(LoadingAndLogoTest, ASingleAuthoredTextIsShownWithoutReadingPastTheList) {
    Engine::GameObject* go = Engine::Ui::CreateUiObject("Loading");
    auto* label = go->AddComponent<Engine::Ui::Label>();
    auto* animation = go->AddComponent<LoadingScreenAnimation>();
    animation->loadingText = label;
    animation->stringPatternList = {"Please wait"};
    // At 0.3 s a step, 60 frames bring about three steps.
    Watch(*label, 60);  // several steps: the index starts past the only entry and must wrap
    EXPECT_EQ(label->Text(), "Please wait");
}

TEST_F(LoadingAndLogoTest, TheLogoLoadsTheNextSceneAfterTwoSeconds) {
    world->Scenes().Register("Logo", [](Engine::Scene&) { Engine::Instantiate(Game::ShellPrefabs::LogoCanvas); });
    // The two target scenes are empty, so once the logo is gone nothing in them can load another
    // scene.
    world->Scenes().Register("Loading", [](Engine::Scene&) {});
    world->Scenes().Register("GameScene", [](Engine::Scene&) {});
    ASSERT_TRUE(world->Scenes().LoadScene("Logo"));
    Frames(1);
    ASSERT_EQ(world->ActiveScene().Name(), "Logo");
    // Taken after the frame that brought the logo up, hence the tolerance of two frames on the
    // measured delay.
    const double started = Engine::Time::TimeSinceStart();
    ASSERT_NE(world->Find<VantorCore::LogoScreen>(), nullptr);
    const float delay = world->Find<VantorCore::LogoScreen>()->delayTime;
    EXPECT_FLOAT_EQ(delay, 2.0f);
    // A negative value means the scene has not changed yet; it also ends the loop once a time is
    // stored.
    double loadedAt = -1;
    for (int i = 0; i < 60 * 3 && loadedAt < 0; ++i) {
        world->Frame(Frame60);
        if (world->ActiveScene().Name() != "Logo") loadedAt = Engine::Time::TimeSinceStart();
    }
    ASSERT_GE(loadedAt, 0.0) << "the logo never moved on";
    EXPECT_EQ(world->ActiveScene().Name(), "Loading");
    EXPECT_NEAR(loadedAt - started, delay, 2.0 * Frame60);
    // Three more seconds are longer than the 2 s delay, so a timer that survived the scene change
    // would show.
    Frames(60 * 3);
    EXPECT_EQ(world->ActiveScene().Name(), "Loading");  // the logo is gone; nothing moves on again
}

}  // namespace
}  // namespace PresentationTests
