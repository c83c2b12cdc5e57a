/*
 * Checks how a tween's clock, value and callbacks line up, by stepping a World in frames of a
 * sixtieth of a second and comparing the result with frame counts worked out by hand. Half a
 * second is 30 frames and a quarter is 15. Several tests set Ease::Linear so that a value partway
 * is a plain fraction of the range, which the curved default ease would shift. Note and NoteAt
 * append to one log per test, so comparing the whole log checks both the order of the callbacks
 * and how often they ran.
 */
#include <cmath>
#include <limits>

#include "TweenTestSupport.h"

using namespace Engine;
using namespace TweenTests;

namespace {

using TweenPlayback = TweenFixture;

TEST_F(TweenPlayback, MoveReachesTheTargetAtItsDuration) {
    Transform& t = NewTransform();
    Tween tween = Tweens::DoMove(t, Vec3(10, 0, -4), 0.5f).OnComplete(Note("complete"));
    Run(15);  // a quarter second: OutQuad (the default) is three quarters of the way
    EXPECT_NEAR(t.Position().x, 7.5f, 1e-3f);
    EXPECT_NEAR(t.Position().z, -3.0f, 1e-3f);
    // Frame 29 of 30 leaves x at about 9.989, since 1 - (1/30)^2 is just under one; neither the
    // exact target nor the callback may come a frame early.
    Run(14);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_LT(t.Position().x, 10.0f);
    EXPECT_TRUE(log.empty());
    Run(1);
    EXPECT_EQ(t.Position(), Vec3(10, 0, -4));
    EXPECT_EQ(log, std::vector<std::string>{"complete"});
    EXPECT_FALSE(tween.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenPlayback, DelayComesBeforeTheFirstLoopOnly) {
    float value = 0;
    Tween tween = Tweens::DoFloat(0.0f, 1.0f, 0.25f, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetDelay(0.25f)
                      .SetLoops(2)
                      .OnStart(NoteAt("start"))
                      .OnStepComplete(NoteAt("step"))
                      .OnComplete(NoteAt("complete"));
    // The delay lasts 15 frames, so after 14 OnStart is still silent and Elapsed, which leaves the
    // delay out, is zero.
    Run(14);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(tween.Elapsed(), 0.0f);
    Run(16);  // 0.5 s: 0.25 s into the first loop, which ends there
    EXPECT_EQ(log, (std::vector<std::string>{"start@15", "step@30"}));
    Run(15);  // the second loop follows at once, with no second delay
    EXPECT_EQ(log, (std::vector<std::string>{"start@15", "step@30", "step@45", "complete@45"}));
    EXPECT_EQ(value, 1.0f);
}

// One row of the loop table, for a tween from 0 to 1. atSecondLoopFifth goes unread when count is
// 1, as there is no second loop.
struct LoopCase {
    LoopType type;
    int count;
    float atSecondLoopFifth;  // value 0.1 s into the second 0.5 s loop
    float endValue;
};

TEST_F(TweenPlayback, LoopTypesCountLoopsAndEndWhereTheyShould) {
    // A fifth of the way into the second loop, Restart is at 0.2 again, Yoyo has come back to 0.8
    // and Incremental has built on the first loop to reach 1.2. Yoyo ends at 0 after an even count
    // and at 1 after an odd one.
    const LoopCase cases[] = {
        {LoopType::Restart, 3, 0.2f, 1.0f},     {LoopType::Yoyo, 2, 0.8f, 0.0f},
        {LoopType::Yoyo, 3, 0.8f, 1.0f},        {LoopType::Incremental, 3, 1.2f, 3.0f},
        {LoopType::Incremental, 1, 1.0f, 1.0f},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " x" + std::to_string(c.count));
        float value = -1;
        int steps = 0;
        int completes = 0;
        Tween tween = Tweens::DoFloat(0.0f, 1.0f, 0.5f, [&](float v) { value = v; })
                          .SetEase(Ease::Linear)
                          .SetLoops(c.count, c.type)
                          .OnStepComplete([&] { ++steps; })
                          .OnComplete([&] { ++completes; });
        EXPECT_EQ(tween.Duration(), 0.5f * static_cast<float>(c.count));
        EXPECT_EQ(tween.Duration(false), 0.5f);
        // 36 frames are 0.6 s: one loop of 30 frames plus 0.1 s. A single loop is already over by
        // then, hence the check on count below.
        Run(36);
        if (c.count > 1) {
            EXPECT_NEAR(value, c.atSecondLoopFifth, 1e-4f);
            EXPECT_EQ(tween.CompletedLoops(), 1);
            // Elapsed(false) is the time inside the current loop; Elapsed() adds the finished
            // loops, here 0.5 + 0.1.
            EXPECT_NEAR(tween.Elapsed(false), 0.1f, 1e-4f);
            EXPECT_NEAR(tween.Elapsed(), 0.6f, 1e-4f);
        }
        // This goes six frames past the end of the last loop, so a surplus step or a second
        // completion would be counted.
        Run(30 * c.count);
        EXPECT_EQ(value, c.endValue);
        EXPECT_EQ(steps, c.count);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweenPlayback, EndlessLoopsKeepGoing) {
    int steps = 0;
    bool completed = false;
    Tween tween = Tweens::DoFloat(0.0f, 1.0f, 0.5f, nullptr)
                      .SetLoops(-1, LoopType::Yoyo)
                      .OnStepComplete([&] { ++steps; })
                      .OnComplete([&] { completed = true; });
    EXPECT_EQ(tween.Duration(), std::numeric_limits<float>::infinity());
    Run(600);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsPlaying());
    EXPECT_EQ(steps, 20);
    EXPECT_EQ(tween.CompletedLoops(), 20);
    EXPECT_FALSE(completed);
}

TEST_F(TweenPlayback, ZeroDurationCompletesOnItsFirstUpdate) {
    float value = 0;
    Tweens::DoFloat(0.0f, 5.0f, 0.0f, [&](float v) { value = v; }).OnComplete(Note("complete"));
    Tween delayed = Tweens::DoFloat(0.0f, 1.0f, 0.0f, nullptr).SetDelay(0.1f).OnComplete(Note("delayed"));
    EXPECT_EQ(value, 0.0f);  // nothing happens before the frame
    Run(1);
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(log, std::vector<std::string>{"complete"});
    // The 0.1 s delay takes six frames and this makes seven in total, so rounding at the exact
    // frame cannot matter.
    Run(6);
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "delayed"}));
    EXPECT_FALSE(delayed.IsActive());
}

TEST_F(TweenPlayback, UnscaledTweensPlayWhileTheGameIsPaused) {
    float scaled = 0;
    float unscaled = 0;
    Tweens::DoFloat(0.0f, 1.0f, 0.5f, [&](float v) { scaled = v; });
    Tween free = Tweens::DoFloat(0.0f, 1.0f, 0.5f, [&](float v) { unscaled = v; }).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    Run(30);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_FALSE(free.IsActive());
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    Time::SetTimeScale(2.0f);  // and a doubled clock runs the scaled one twice as fast
    // At double speed 15 frames give the full 0.5 s, because no time was gained while the scale
    // was zero.
    Run(15);
    EXPECT_EQ(scaled, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenPlayback, StartValueIsReadWhenTheTweenStarts) {
    float value = 3.0f;
    Tweens::DoFloat([&] { return value; }, [&](float v) { value = v; }, 10.0f, 0.5f)
        .SetEase(Ease::Linear)
        .SetDelay(0.5f);
    value = 6.0f;  // changed during the delay: the tween starts from here
    // 45 frames are 0.75 s: the delay and then half the tween, so halfway from 6 to 10. A start
    // read at creation would give 6.5.
    Run(45);
    EXPECT_NEAR(value, 8.0f, 1e-3f);
}

TEST_F(TweenPlayback, RelativeEndIsAnOffsetFromTheStart) {
    Transform& t = NewTransform();
    t.SetPosition(Vec3(2, 1, 0));
    Tweens::DoMove(t, Vec3(1, 0, 0), 0.25f).SetRelative();
    Run(15);
    EXPECT_EQ(t.Position(), Vec3(3, 1, 0));
}

TEST_F(TweenPlayback, FromPlaysFromTheGivenValueToTheCurrentOne) {
    Transform& t = NewTransform();
    // From() swaps the ends: the given 0 becomes the start and the object's present scale of 1
    // becomes the end.
    Tween tween = Tweens::DoScale(t, 0.0f, 0.5f).From();
    EXPECT_EQ(t.LocalScale(), Vec3(0.0f));  // applied at once, before any frame
    Run(30);
    EXPECT_EQ(t.LocalScale(), Vec3(1.0f));
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenPlayback, PauseHoldsAndPlayResumes) {
    float value = 0;
    Tween tween = Tweens::DoFloat(0.0f, 1.0f, 0.5f, [&](float v) { value = v; }).SetEase(Ease::Linear);
    Run(15);
    tween.Pause();
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_TRUE(tween.IsActive());
    const float held = value;
    // Sixty frames are twice the whole duration, so time leaking in during the pause would show in
    // the value.
    Run(60);
    EXPECT_EQ(value, held);
    tween.Play();
    Run(15);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenPlayback, RestartWithoutAutoKillPlaysAgain) {
    float value = 0;
    int completes = 0;
    Tween tween = Tweens::DoFloat(0.0f, 1.0f, 0.25f, [&](float v) { value = v; })
                      .SetEase(Ease::Linear)
                      .SetAutoKill(false)
                      .OnComplete([&] { ++completes; });
    // The tween ends at frame 15. With auto-kill off its handle stays active, which is what makes
    // the Restart below possible, and it then takes Kill to end it.
    Run(20);
    EXPECT_TRUE(tween.IsActive());
    EXPECT_TRUE(tween.IsComplete());
    EXPECT_FALSE(tween.IsPlaying());
    EXPECT_EQ(value, 1.0f);
    tween.Restart();
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(tween.IsPlaying());
    Run(15);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(completes, 2);
    tween.Kill();
    EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenPlayback, CompleteJumpsToTheEndOfTheLastLoop) {
    float value = 0;
    Tween tween = Tweens::DoFloat(0.0f, 1.0f, 0.5f, [&](float v) { value = v; })
                      .SetLoops(4, LoopType::Yoyo)
                      .OnUpdate(Note("update"))
                      .OnComplete(Note("complete"))
                      .OnKill(Note("kill"));
    Run(10);
    // Updates logged so far are dropped, leaving what Complete() itself fires: complete, then
    // kill, and no update.
    log.clear();
    tween.Complete();
    EXPECT_EQ(value, 0.0f);  // even Yoyo count: back at the start
    EXPECT_EQ(log, (std::vector<std::string>{"complete", "kill"}));
}

TEST_F(TweenPlayback, CustomEasesFromACurveAndAFunction) {
    float curved = -1;
    float stepped = -1;
    // A curve going up to 2 and back to 1, authored over 0..2 seconds: stretched over the tween.
    Curve curve({Keyframe{0, 0}, Keyframe{1, 2}, Keyframe{2, 1}});
    Tweens::DoFloat(0.0f, 10.0f, 1.0f, [&](float v) { curved = v; }).SetEase(curve);
    Tweens::DoFloat(0.0f, 10.0f, 1.0f, [&](float v) { stepped = v; }).SetEase([](float t) {
        return t < 0.5f ? 0.0f : 1.0f;
    });
    // Halfway through the tween is time 1 on the curve, its key of 2, so the value reaches 20: an
    // ease may go past the end value. The function receives 0.5, which is not below 0.5, and so
    // already returns 1.
    Run(30);
    EXPECT_NEAR(curved, 10.0f * curve.Evaluate(1.0f), 1e-3f);
    EXPECT_EQ(stepped, 10.0f);
    Run(30);
    EXPECT_NEAR(curved, 10.0f, 1e-4f);
}

TEST_F(TweenPlayback, VectorTweensThroughSetters) {
    Vec2 v2(0.0f);
    Vec4 colour(1, 1, 1, 0);
    Tweens::DoVector([&] { return v2; }, [&](const Vec2& v) { v2 = v; }, Vec2(2, -2), 0.5f);
    Tweens::DoVector([&] { return colour; }, [&](const Vec4& v) { colour = v; }, Vec4(1, 0, 0, 1), 0.5f)
        .SetEase(Ease::Linear);
    Run(15);
    EXPECT_NEAR(colour.w, 0.5f, 1e-4f);
    EXPECT_NEAR(colour.y, 0.5f, 1e-4f);
    Run(15);
    EXPECT_EQ(v2, Vec2(2, -2));
    EXPECT_EQ(colour, Vec4(1, 0, 0, 1));
}

TEST_F(TweenPlayback, DelayedCallRunsAfterItsDelay) {
    Tween call = Tweens::DelayedCall(0.5f, NoteAt("called"));
    Run(29);
    EXPECT_TRUE(log.empty());
    // Running one frame more than needed shows that the call came in frame 30 and did not repeat
    // in frame 31.
    Run(2);
    EXPECT_EQ(log, std::vector<std::string>{"called@30"});
    EXPECT_FALSE(call.IsActive());
}

TEST_F(TweenPlayback, FloatValueReportsTheLastAppliedValue) {
    Tween tween = Tweens::DoFloat(2.0f, 4.0f, 0.5f, nullptr).SetEase(Ease::Linear).SetAutoKill(false);
    Run(15);
    EXPECT_NEAR(tween.FloatValue(), 3.0f, 1e-4f);
}

}  // namespace

namespace {

// Reads the animated position in Update and in LateUpdate of the same frame.
class PhaseProbe : public Component {
public:
    float inUpdate = -1;
    float inLateUpdate = -1;

protected:
    void Update() override { inUpdate = GetTransform().Position().x; }
    void LateUpdate() override { inLateUpdate = GetTransform().Position().x; }
};

TEST_F(TweenPlayback, TweensMoveThingsBetweenUpdateAndLateUpdate) {
    GameObject* go = world.CreateObject("Probe");
    auto* probe = go->AddComponent<PhaseProbe>();
    // A zero duration finishes in the first update, so within one frame Update still reads 0 and
    // LateUpdate already reads 1.
    Tweens::DoMoveX(go->GetTransform(), 1.0f, 0.0f);
    Run(1);
    EXPECT_EQ(probe->inUpdate, 0.0f);
    EXPECT_EQ(probe->inLateUpdate, 1.0f);
    EXPECT_EQ(world.GetSystem<TweenSystem>()->Order(), TweenSystem::SystemOrder);
}

}  // namespace
