/*
 * These tests run an Animator inside a real World and read its pose back from transforms and bound
 * floats. A test fills the shared controller with states first and then calls Start, which makes
 * the first state show at once. After that, time moves only through frames of a sixtieth of a
 * second, so expected values can be worked out from frame counts. Most clips hold one distinct
 * value for their whole length, so the value read tells which state, or which mix of two, is
 * showing.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

using namespace Engine;

namespace {

constexpr float Frame = 1.0f / 60.0f;

// The curve has the same value from 0 to length, so the result does not depend on the time within
// the clip. The empty path means the animator's own object; a child is addressed by its name, as
// "Lid" is further down.
std::shared_ptr<AnimationClip> HoldX(const std::string& name, float x, float length = 1.0f,
                                     bool loop = true) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    clip->SetCurve("", std::string(AnimationClip::LocalPositionX), Curve::Constant(0.0f, length, x));
    return clip;
}

class AnimatorTest : public ::testing::Test {
protected:
    World world;
    GameObject* go = nullptr;
    Animator* animator = nullptr;
    // Held by shared pointer because more than one animator can play it, and an override
    // controller can wrap it.
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();

    void SetUp() override { go = world.CreateObject("Animated"); }
    // Kept out of SetUp because the controller needs its states by now: setting it enters the
    // first state and writes that pose without waiting for a frame.
    void Start() {
        animator = go->AddComponent<Animator>();
        animator->SetController(controller);
    }
    float X() const { return go->GetTransform().LocalPosition().x; }
};

TEST_F(AnimatorTest, CrossFadeBlendsLinearlyOverItsDuration) {
    controller->AddState({"A", HoldX("a", 0.0f)});
    auto b = HoldX("b", 10.0f);
    // A has no curve for this property, so the fade has to start from the rest value 0. At weight
    // 0.5 the result is 0.5 * 1 = 0.5.
    b->SetCurve("", "open", Curve::Constant(0.0f, 1.0f, 1.0f));  // named float keyed only by B
    controller->AddState({"B", b});
    Start();
    // No blend of 0 and 1 gives -1, so reading 0 after the fade begins proves that the bound
    // function was called.
    float open = -1.0f;
    animator->BindFloat("open", [&](float v) { open = v; });
    EXPECT_EQ(animator->GetCurrentState(), "A") << "the first state is the default";

    // The target becomes the current state as soon as the fade starts, although the pose is still
    // entirely A's.
    animator->CrossFade("B", 1.0f);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->GetCurrentState(), "B");
    EXPECT_NEAR(X(), 0.0f, 1e-5f) << "weight 0 at the start";
    EXPECT_NEAR(open, 0.0f, 1e-5f) << "a property only B keys blends from its rest value";

    // 30 frames are 0.5 s of a 1 s fade, so the weight is 0.5 and X is 0 * 0.5 + 10 * 0.5 = 5.
    world.RunFrames(30, Frame);
    EXPECT_NEAR(animator->TransitionWeight(), 0.5f, 1e-4f);
    EXPECT_NEAR(X(), 5.0f, 1e-3f);
    EXPECT_NEAR(open, 0.5f, 1e-4f);
    EXPECT_TRUE(animator->IsInTransition());

    world.RunFrames(30, Frame);
    EXPECT_NEAR(X(), 10.0f, 1e-4f);
    EXPECT_NEAR(open, 1.0f, 1e-5f);
    EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, PlayJumpsAtOnceAndZeroFadeIsPlay) {
    controller->AddState({"A", HoldX("a", 1.0f)});
    controller->AddState({"B", HoldX("b", 7.0f)});
    controller->AddState({"C", HoldX("c", -3.0f)});
    Start();
    EXPECT_NEAR(X(), 1.0f, 1e-6f);
    EXPECT_TRUE(animator->Play("B"));
    EXPECT_NEAR(X(), 7.0f, 1e-6f) << "no frame needed";
    EXPECT_FALSE(animator->IsInTransition());
    // A fade of zero length has no time to blend over, so it must show C at once and leave no
    // transition running.
    EXPECT_TRUE(animator->CrossFade("C", 0.0f));
    EXPECT_NEAR(X(), -3.0f, 1e-6f);
    // An unknown name is reported by the return value and leaves the current state as it was.
    EXPECT_FALSE(animator->Play("Missing"));
    EXPECT_EQ(animator->GetCurrentState(), "C");
}

TEST_F(AnimatorTest, NormalizedTimeAdvancesWithStateAndAnimatorSpeed) {
    auto ramp = std::make_shared<AnimationClip>("ramp", 2.0f, false);
    // Y scale rises from 1 to 3 over 2 s, so one second into the clip it is 2.
    ramp->SetCurve("", std::string(AnimationClip::LocalScaleY), Curve::Linear(0.0f, 1.0f, 2.0f, 3.0f));
    controller->AddState({"Grow", ramp, 2.0f});
    Start();
    world.RunFrames(30, Frame);  // 0.5 s at state speed 2: 1 s into a 2 s clip
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4f);
    EXPECT_NEAR(go->GetTransform().LocalScale().y, 2.0f, 1e-3f);
    // State speed and animator speed multiply: 2 * 0.5 = 1, so the clip now runs at the pace of
    // the world.
    animator->speed = 0.5f;
    world.RunFrames(60, Frame);  // 1 s more at half speed: 1 s more of clip
    EXPECT_NEAR(animator->NormalizedTime(), 1.0f, 1e-3f);
    // Normalized time is not clamped at the end: 3 s into a 2 s clip is 1.5, while the pose stays
    // at the last value.
    world.RunFrames(60, Frame);
    EXPECT_NEAR(go->GetTransform().LocalScale().y, 3.0f, 1e-5f) << "a one-shot clip holds its end";
    EXPECT_GT(animator->NormalizedTime(), 1.4f);
}

TEST_F(AnimatorTest, TriggersAreConsumedOnce) {
    controller->AddState({"Idle", HoldX("idle", 0.0f)});
    controller->AddState({"Hit", HoldX("hit", 5.0f, 0.25f, false)});
    controller->AddParameter({"Hit", AnimatorParameterType::Trigger});
    controller->AddTransition({"Idle", "Hit", 0.0f, {{AnimatorCondition::Mode::If, "Hit"}}});
    // With no conditions, the exit time alone decides. At 1.0 it is reached when the 0.25 s clip
    // has played once, after about 15 frames.
    controller->AddTransition({"Hit", "Idle", 0.0f, {}, true, 1.0f});
    Start();
    int entered = 0;
    std::string last = animator->GetCurrentState();
    // Compares with the state seen at the last call, so it has to run after each single frame or a
    // short visit to Hit could be missed.
    auto watch = [&] {
        if (animator->GetCurrentState() != last && animator->GetCurrentState() == "Hit") ++entered;
        last = animator->GetCurrentState();
    };
    world.RunFrames(5, Frame);
    animator->SetTrigger("Hit");
    EXPECT_TRUE(animator->GetBool("Hit"));
    world.Frame(Frame);
    watch();
    EXPECT_EQ(animator->GetCurrentState(), "Hit");
    EXPECT_FALSE(animator->GetBool("Hit")) << "taking the transition used the trigger up";
    // One second leaves room for several rounds of the 0.25 s clip. If the trigger stayed set,
    // Idle would go back to Hit each time and the count would pass 1.
    for (int i = 0; i < 60; ++i) {
        world.Frame(Frame);
        watch();
    }
    EXPECT_EQ(animator->GetCurrentState(), "Idle") << "back by exit time";
    EXPECT_EQ(entered, 1);
    EXPECT_NEAR(X(), 0.0f, 1e-6f);

    // A trigger reset before the animator steps never fires.
    animator->SetTrigger("Hit");
    // Setting and resetting happen between two frames, so the next step finds the trigger clear.
    animator->ResetTrigger("Hit");
    world.RunFrames(5, Frame);
    EXPECT_EQ(animator->GetCurrentState(), "Idle");
}

TEST_F(AnimatorTest, BoolAndFloatConditions) {
    controller->AddState({"Closed", HoldX("closed", 0.0f)});
    controller->AddState({"Open", HoldX("open", 1.0f)});
    controller->AddState({"Fast", HoldX("fast", 2.0f)});
    controller->AddTransition({"Closed", "Open", 0.0f, {{AnimatorCondition::Mode::If, "isOpen"}}});
    controller->AddTransition({"Open", "Closed", 0.0f, {{AnimatorCondition::Mode::IfNot, "isOpen"}}});
    // An empty source name lets the transition start from any state. The comparison is strict: 5.0
    // does not pass, 5.5 does.
    controller->AddTransition({"", "Fast", 0.0f, {{AnimatorCondition::Mode::Greater, "speed", 5.0f}}});
    Start();
    animator->SetBool("isOpen", true);
    world.Frame(Frame);
    EXPECT_EQ(animator->GetCurrentState(), "Open");
    animator->SetBool("isOpen", false);
    world.Frame(Frame);
    EXPECT_EQ(animator->GetCurrentState(), "Closed");
    animator->SetFloat("speed", 5.0f);
    world.Frame(Frame);
    EXPECT_EQ(animator->GetCurrentState(), "Closed") << "not greater yet";
    animator->SetFloat("speed", 5.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 5.5f);
    world.Frame(Frame);
    EXPECT_EQ(animator->GetCurrentState(), "Fast");
    world.RunFrames(10, Frame);
    EXPECT_EQ(animator->GetCurrentState(), "Fast") << "an any-state transition does not re-enter itself";
}

TEST_F(AnimatorTest, OverrideClipReplacesTheStatesClip) {
    auto hit = HoldX("Hit", 5.0f);
    controller->AddState({"Idle", HoldX("Idle", 0.0f)});
    controller->AddState({"Hit", hit});
    Start();
    auto overrides = std::make_shared<AnimatorOverrideController>(controller);
    ASSERT_EQ(overrides->OriginalClips().size(), 2u);
    overrides->SetOverride("Hit", HoldX("HitVariant", 9.0f));
    animator->SetController(overrides);
    animator->Play("Hit");
    EXPECT_NEAR(X(), 9.0f, 1e-6f);
    EXPECT_EQ(animator->GetCurrentClip()->Name(), "HitVariant");

    // Changing the override while playing swaps the clip and keeps the state's time.
    world.RunFrames(15, Frame);
    // 15 frames into a looping 1 s clip. As the length is 1 s, one more frame adds exactly Frame
    // to the normalized time, which shows that the swap did not restart the state.
    const float before = animator->NormalizedTime();
    overrides->SetOverride("Hit", HoldX("HitOther", -4.0f));
    world.Frame(Frame);
    EXPECT_NEAR(X(), -4.0f, 1e-6f);
    EXPECT_NEAR(animator->NormalizedTime(), before + Frame, 1e-4f);
    EXPECT_EQ(animator->GetCurrentState(), "Hit");

    // Null takes the replacement away; like the swap above, it is checked after the next frame.
    overrides->SetOverride("Hit", nullptr);
    world.Frame(Frame);
    EXPECT_NEAR(X(), 5.0f, 1e-6f) << "removing the override restores the original";
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNotApply) {
    controller->AddState({"A", HoldX("a", 2.0f)});
    controller->AddState({"B", HoldX("b", 8.0f)});
    Start();
    EXPECT_NEAR(X(), 2.0f, 1e-6f);
    animator->SetEnabled(false);
    // Neither state holds -1, so a single write by the disabled animator would show.
    go->GetTransform().SetLocalPosition({-1.0f, 0.0f, 0.0f});
    world.RunFrames(10, Frame);
    EXPECT_NEAR(X(), -1.0f, 1e-6f);
    animator->CrossFade("B", 0.0f);  // chosen now, shown once enabled
    EXPECT_NEAR(X(), -1.0f, 1e-6f);
    EXPECT_EQ(animator->GetCurrentState(), "B");
    // Enabling applies the chosen state's pose immediately, before a frame runs.
    animator->SetEnabled(true);
    EXPECT_NEAR(X(), 8.0f, 1e-6f);

    // Deactivating the object stops it the same way.
    go->SetActive(false);
    go->GetTransform().SetLocalPosition({-2.0f, 0.0f, 0.0f});
    world.RunFrames(5, Frame);
    EXPECT_NEAR(X(), -2.0f, 1e-6f);
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhilePaused) {
    auto ramp = std::make_shared<AnimationClip>("pulse", 1.0f, true);
    ramp->SetCurve("", "pulse", Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f));
    controller->AddState({"Pulse", ramp});
    Start();
    float pulse = 0.0f;
    animator->BindFloat("pulse", [&](float v) { pulse = v; });
    GameObject* other = world.CreateObject("Other");
    auto* scaled = other->AddComponent<Animator>();
    scaled->SetController(controller);
    // The second animator plays the same controller in its default mode and serves as the
    // comparison: it must stand still at time scale 0.
    animator->updateMode = Animator::UpdateMode::UnscaledTime;
    Time::SetTimeScale(0.0f);
    world.RunFrames(30, Frame);
    EXPECT_NEAR(pulse, 0.5f, 1e-3f);
    EXPECT_NEAR(scaled->NormalizedTime(), 0.0f, 1e-6f);
    // The time scale is static and outlives the fixture's World, so it has to go back to 1 before
    // the next test.
    Time::SetTimeScale(1.0f);
}

TEST_F(AnimatorTest, ClipEventsFireAtTheirTimesAndOnEachLoop) {
    auto clip = HoldX("walk", 0.0f, 0.5f, true);
    clip->AddEvent(0.1f, "Step");
    clip->AddEvent(0.4f, "Land");
    controller->AddState({"Walk", clip});
    Start();
    std::vector<std::string> heard;
    int steps = 0;
    animator->OnClipEvent.Connect([&](const std::string& n) { heard.push_back(n); });
    animator->BindEvent("Step", [&] { ++steps; });
    world.RunFrames(5, Frame);  // 0.083 s
    EXPECT_TRUE(heard.empty());
    world.RunFrames(25, Frame);  // 0.5 s: one of each
    EXPECT_EQ(heard, (std::vector<std::string>{"Step", "Land"}));
    // 90 frames end on a loop boundary. Step at 0.1 and Land at 0.4 are both well away from it, so
    // rounding in the frame times cannot change the count of 3 + 3 = 6.
    world.RunFrames(60, Frame);  // 1.5 s: three loops in all
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(heard.size(), 6u);
}

TEST_F(AnimatorTest, AnimatesChildrenByPathAndBlendsRotation) {
    GameObject* child = world.CreateObject("Lid", &go->GetTransform());
    go->GetTransform().SetLocalPosition({4.0f, 0.0f, 0.0f});
    auto open = std::make_shared<AnimationClip>("open", 1.0f, true);
    open->SetCurve("Lid", std::string(AnimationClip::LocalEulerX), Curve::Constant(0.0f, 1.0f, 80.0f));
    auto closed = std::make_shared<AnimationClip>("closed", 1.0f, true);
    closed->SetCurve("Lid", std::string(AnimationClip::LocalEulerX), Curve::Constant(0.0f, 1.0f, 0.0f));
    controller->AddState({"Closed", closed});
    controller->AddState({"Open", open});
    Start();
    // 15 frames are half of the 0.5 s fade, so the angle is half way from 0 to 80 degrees. The 30
    // frames after that run well past its end.
    animator->CrossFade("Open", 0.5f);
    world.RunFrames(15, Frame);
    EXPECT_NEAR(child->GetTransform().LocalEulerAngles().x, 40.0f, 0.05f);
    world.RunFrames(30, Frame);
    EXPECT_NEAR(child->GetTransform().LocalEulerAngles().x, 80.0f, 1e-3f);
    EXPECT_NEAR(X(), 4.0f, 1e-6f) << "the animator's own object is not keyed and stays put";
    EXPECT_GE(world.System<AnimationSystem>().RegisteredCount(), 1u);
}

}  // namespace
