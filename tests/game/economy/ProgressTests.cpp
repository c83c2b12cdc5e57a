// The clock, the "m:ss" texts and the segmented progress panel.
#include <cmath>

#include "EconomyFixture.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/economy/Chronometer.h"
#include "game/economy/ProgressManager.h"

namespace EconomyTests {
namespace {

using Game::Chronometer;
using Game::ProgressManager;
using Game::TimeHelper;

class Clock : public EconomyWorld {
protected:
    // The ScoreManager serves only as a component to hand to the clock; these tests do not use its
    // money.
    Engine::Component* Host() { return world->CreateObject("Host")->AddComponent<Game::ScoreManager>(); }
};

// Ninety frames are a second and a half, enough for the one-second target and the extra tick that
// raises the end.
TEST_F(Clock, TicksUpToExactlyItsTargetAndEndsOneTickLater) {
    Chronometer clock(*Host(), 1.0f, 0.1f);
    std::vector<float> ticks;
    int starts = 0, ends = 0;
    float lastAtEnd = -1.0f;
    clock.OnChangeTime().Connect([&](Chronometer::State&, float t) { ticks.push_back(t); });
    clock.OnTickingEnd().Connect([&](Chronometer::State& s) {
        ++ends;
        lastAtEnd = s.currentTime;
    });
    clock.OnTickingStart().Connect([&](Chronometer::State&) { ++starts; });
    Frames(90);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(starts, 0) << "the start was raised at construction, before anyone could listen";
    // A tick every 0.1 seconds gives about ten reports; the bounds leave room for ticks that fall
    // between frames.
    ASSERT_GE(ticks.size(), 9u);
    EXPECT_LE(ticks.size(), 12u);
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_GT(ticks[i], ticks[i - 1]);
    EXPECT_EQ(ticks.back(), 1.0f) << "the last report is the target itself";
    EXPECT_EQ(lastAtEnd, 1.0f);
    EXPECT_TRUE(clock.Ended());
    // An ended clock maps to the upper end of the range it is given.
    EXPECT_DOUBLE_EQ(clock.GetMappedTime(10, 20), 20.0);
}

// The pause is long enough, 180 frames against a target of two seconds, that a clock which kept
// counting would have ended during it.
TEST_F(Clock, APauseFreezesElapsedTimeWithoutEndingTheClock) {
    Chronometer clock(*Host(), 2.0f, 0.1f);
    while (clock.CurrentTime() < 0.4f) Frames(1);
    const float atPause = clock.CurrentTime();
    clock.Pause(true);
    Frames(180);
    EXPECT_FALSE(clock.Ended());
    EXPECT_EQ(clock.CurrentTime(), atPause) << "three paused seconds add nothing";
    clock.Pause(false);
    Frames(10);
    EXPECT_GT(clock.CurrentTime(), atPause);
    // Ten frames are about 0.17 seconds; the wider limit allows for time being reported in steps,
    // yet would catch the three paused seconds being added in one go.
    EXPECT_LT(clock.CurrentTime(), atPause + 0.35f) << "it goes on from where it stood";
    // About 1.6 seconds were left at the pause, and the 130 frames since then cover more than two.
    Frames(120);
    EXPECT_TRUE(clock.Ended());
}

TEST(TimerText, MinutesAndZeroPaddedSeconds) {
    const std::pair<int, const char*> cases[] = {
        {0, "0:00"}, {9, "0:09"}, {65, "1:05"}, {75, "1:15"}, {3600, "60:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(TimeHelper::ConvertSecondsToTimerString(seconds), text);
}

// The clock is first run past two minutes so that the start times below are positive and the time
// has a fraction to cut off.
TEST_F(Clock, RemainingDurationCountsWholeSecondsOfTheGameClockAndStopsAtZero) {
    while (Engine::Time::TimeSinceStart() < 125.7) Frames(600);
    const int now = static_cast<int>(Engine::Time::TimeSinceStart());
    // Started 25 seconds ago, a duration of 30 has 5 left; started 40 seconds ago it would have
    // -10, which is held at 0.
    EXPECT_EQ(TimeHelper::GetRemainingDuration(30, now - 25), 5);
    EXPECT_EQ(TimeHelper::GetRemainingDuration(30, now - 40), 0);
}

class Progress : public EconomyWorld {
protected:
    // The part prefab is registered and the panel's fields are filled in before
    // InitProgressSlider, which builds the three parts from them.
    void SetUp() override {
        EconomyWorld::SetUp();
        Engine::Prefabs::Register("Test/ProgressPart", [](Engine::GameObject& go) {
            auto* part = go.AddComponent<Game::ProgressToggle>();
            part->toggle = go.AddComponent<Engine::Ui::Toggle>();
            part->toggleCheckImage = go.AddComponent<Engine::Ui::Image>();
        });
        Engine::GameObject* go = world->CreateObject("Progress");
        panel = go->AddComponent<ProgressManager>();
        panel->partToggleTemplate = "Test/ProgressPart";
        panel->partCount = 3;
        panel->partToggleSpawnRoot = &world->CreateObject("Parts")->GetTransform();
        panel->progressImage = world->CreateObject("Bar")->AddComponent<Engine::Ui::Image>();
        label = world->CreateObject("Timer")->AddComponent<Engine::Ui::Label>();
        panel->timerTextField = label;
        // The pulse curve rises from 1 to 1.5 at the middle and comes back to 1, so a finished
        // pulse leaves the scale unchanged.
        panel->boingScaleCurve = Engine::Curve({{0, 1, 0, 0}, {0.5f, 1.5f, 0, 0}, {1, 1, 0, 0}});
        // Records the count and the value of each burst in place of spawning coins.
        panel->spawnCoins = [this](Engine::Vec3, int count, int value) { bursts.emplace_back(count, value); };
        panel->InitProgressSlider();
    }
    ProgressManager* panel = nullptr;
    Engine::Ui::Label* label = nullptr;
    std::vector<std::pair<int, int>> bursts;
};

TEST_F(Progress, PartsLightUpInTurnAndTheBarFillsAtItsSpeed) {
    ASSERT_EQ(panel->PartToggleCount(), 3);
    // Parts are counted from 0 and the earlier ones stay lit, so part 1 lights the first two. The
    // second argument is the maximum for that part.
    panel->SetProgressPart(1, 10.0f);
    EXPECT_TRUE(panel->PartToggle(0)->Toggle()->IsOn());
    EXPECT_TRUE(panel->PartToggle(1)->Toggle()->IsOn());
    EXPECT_FALSE(panel->PartToggle(2)->Toggle()->IsOn());
    panel->SetProgressPart(3, 10.0f);  // no such part
    EXPECT_FLOAT_EQ(panel->MaxProgressValue(), 10.0f);
    panel->IncreaseProgress(5.0f);
    EXPECT_FLOAT_EQ(panel->CurrentProgressPercent(), 0.5f);
    Frames(15);  // a quarter of a second at one fill a second
    EXPECT_NEAR(panel->progressImage->fillAmount, 0.25f, 1e-4f);
    // Half a second is enough to reach 0.5 at this speed; the further frames show that the bar
    // does not run past it.
    Frames(60);
    EXPECT_FLOAT_EQ(panel->progressImage->fillAmount, 0.5f) << "it stops at the percentage";
    Frames(70);
    EXPECT_NEAR(panel->PartToggle(1)->GetTransform().LocalScale().x, 1.25f, 1e-5f)
        << "the current part stands out";
}

// With a maximum of 2 the four steps reach 1, 2, 3 and 4, and the last three are at or over the
// maximum, hence three finishes.
TEST_F(Progress, BeyondTheMaximumThePercentStaysFullAndEveryStepFinishesAgain) {
    int finished = 0;
    panel->OnProgressFinishedAction.Connect([&] { ++finished; });
    panel->SetProgressPart(0, 2.0f);
    for (int i = 0; i < 4; ++i) panel->IncreaseProgress(1.0f);
    EXPECT_FLOAT_EQ(panel->CurrentProgressPercent(), 1.0f);
    EXPECT_EQ(finished, 3);
    // The amount beyond the maximum is kept although the percentage stops at 1: 4 - 3 leaves 1,
    // which is half of 2. Had it been cut at 2, the result would be 0.
    panel->DecreaseProgress(3.0f);
    EXPECT_FLOAT_EQ(panel->CurrentProgressPercent(), 0.5f);
    EXPECT_EQ(finished, 3) << "a decrease raises nothing";
    // Before any part is set the maximum is 0: progress reads as empty, not as a division by it.
    panel->ResetAll();
    panel->IncreaseProgress(1.0f);
    EXPECT_EQ(panel->CurrentProgressPercent(), 0.0f);
    // An empty range would divide zero or more by zero, so InverseLerp has to treat it apart.
    EXPECT_FALSE(std::isnan(ProgressManager::InverseLerp(0.0f, 0.0f, 3.0f)));
}

// Progress of 50 gives 2.5, which rounds to 2 and pays 40; 70 gives 3.5, rounds to 4 and pays 80;
// 10 gives 0.5, rounds to 0 and pays nothing.
TEST_F(Progress, TheEndPaysTheRoundedCoinsOnceAndTheCoinsOnlyShowIt) {
    struct Case {
        float progress;
        int32_t paid;
    };
    for (const Case& c : {Case{50, 40}, Case{70, 80}, Case{10, 0}}) {  // 2.5 and 0.5 round to even
        SCOPED_TRACE(c.progress);
        score->SetScore(100);
        bursts.clear();
        panel->ResetAll();
        panel->SetProgressPart(0, 100.0f);
        panel->IncreaseProgress(c.progress);
        EXPECT_EQ(panel->EndProgress(), c.paid);
        EXPECT_EQ(score->GameScore(), 100 + c.paid);
        // The burst is the same in all three cases, even when nothing is paid, because the money
        // goes straight to the score.
        ASSERT_EQ(bursts.size(), 1u);
        EXPECT_EQ(bursts[0], std::make_pair(20, 0)) << "coins that carried money would pay it a second time";
    }
}

// The label starts at scale 2 rather than 1, so that putting it back to a fixed 1 would be
// noticed.
TEST_F(Progress, OverlappingPulsesExtendOneAndTheLabelEndsAtItsSize) {
    label->GetTransform().SetLocalScale(Engine::Vec3(2.0f));
    panel->PlayBoingTimer();
    Frames(10);
    EXPECT_TRUE(panel->IsTimerBoing());
    EXPECT_GT(label->GetTransform().LocalScale().x, 2.0f);
    // A pulse that took the label's present, enlarged scale as its base would leave it too big at
    // the end.
    panel->PlayBoingTimer();  // while the first runs, with the label mid-pulse
    panel->PlayBoingTimer();
    // 0.5 + 0.5 + 0.5 seconds in all, less the ten frames gone.
    Frames(60);
    // Seventy frames have gone, of the ninety that three half-second pulses take; a single pulse
    // would have ended after thirty. The next thirty frames pass the end.
    EXPECT_TRUE(panel->IsTimerBoing()) << "the later requests extended the pulse";
    Frames(30);
    EXPECT_FALSE(panel->IsTimerBoing());
    EXPECT_EQ(label->GetTransform().LocalScale(), Engine::Vec3(2.0f))
        << "back to its own size, not a pulsed one";
    // Hidden mid-pulse, the label is put back at once.
    panel->PlayBoingTimer();
    Frames(5);
    // No frame is run before the check, so the scale has to be restored by the deactivation
    // itself; a hidden panel cannot finish its pulse.
    panel->GetGameObject().SetActive(false);
    EXPECT_EQ(label->GetTransform().LocalScale(), Engine::Vec3(2.0f));
}

}  // namespace
}  // namespace EconomyTests
