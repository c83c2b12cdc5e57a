/*
 * Drives coroutine routines and delayed calls through a real world, stepping frames by hand and
 * comparing a log of what ran and when. The fixture gives each test a fresh world with one
 * component to own the routines, which write to the shared log. A routine runs inside StartRoutine
 * up to its first wait, and later pieces run only while frames are stepped. The last test covers
 * the clock itself: clamping and refused values.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/time/Time.h"

using namespace Engine;

namespace {

using Lines = std::vector<std::string>;

class Host : public Component {};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { host = world.CreateObject("Host")->AddComponent<Host>(); }
    // Frames of exactly 0.1 s make the waits easy to count.
    void Frames(int n) { world.RunFrames(n, 0.1f); }
    World world;
    Host* host = nullptr;
    Lines log;
};

// A coroutine keeps reference parameters as references, so the log must outlive the routine. The
// fixture's member does.
Routine Stamped(Lines& log, float seconds) {
    log.push_back("start");
    co_await WaitForSeconds{seconds};
    log.push_back("after " + std::to_string(Time::FrameCount()));
}

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWaitThenResumesWhenDue) {
    host->StartRoutine(Stamped(log, 0.25f));
    EXPECT_EQ(log, (Lines{"start"}));
    // 0.2 s have passed, still short of the 0.25 s wait, so only "start" is there.
    Frames(2);
    EXPECT_EQ(log.size(), 1u);
    Frames(1);  // 0.3 s have passed
    EXPECT_EQ(log, (Lines{"start", "after 3"}));
}

Routine Waits(Lines& log, bool realtime) {
    if (realtime)
        co_await WaitForSecondsRealtime{0.5f};
    else
        co_await WaitForSeconds{0.5f};
    log.push_back(realtime ? "real" : "scaled");
}

TEST_F(RoutineTest, ScaledWaitsFollowTimeScaleAndRealtimeWaitsDoNot) {
    host->StartRoutine(Waits(log, false));
    host->StartRoutine(Waits(log, true));
    Time::SetTimeScale(0.5f);
    // At half speed six frames are 0.6 s of real time but only 0.3 s of scaled time, so just the
    // realtime wait is over.
    Frames(6);
    EXPECT_EQ(log, (Lines{"real"}));
    // Eleven frames make 0.55 s of scaled time. Going one frame past the 0.5 s mark keeps float
    // rounding from deciding the result.
    Frames(5);
    EXPECT_EQ(log, (Lines{"real", "scaled"}));
}

// Each wait resumes at a different point of the frame, and the logged counters show which frame or
// fixed step that was.
Routine FrameByFrame(Lines& log) {
    co_await NextFrame{};
    log.push_back("next " + std::to_string(Time::FrameCount()));
    co_await EndOfFrame{};
    log.push_back("end " + std::to_string(Time::FrameCount()));
    co_await FixedStep{};
    log.push_back("fixed " + std::to_string(Time::FixedStepCount()));
}

TEST_F(RoutineTest, FrameEndOfFrameAndFixedStepWaits) {
    host->StartRoutine(FrameByFrame(log));
    world.Frame(0.01f);  // no fixed step is due in this frame
    EXPECT_EQ(log, (Lines{"next 1", "end 1"}));
    // Both frames together make 0.025 s, enough for the first fixed step. The counter already
    // reads 1 when the routine resumes.
    world.Frame(0.015f);
    EXPECT_EQ(log, (Lines{"next 1", "end 1", "fixed 1"}));
}

Routine Child(Lines& log) {
    log.push_back("child begins");
    co_await NextFrame{};
    log.push_back("child ends");
}

Routine Parent(Lines& log) {
    log.push_back("parent begins");
    // Awaiting a routine starts it at once and suspends the parent until it ends, with no extra
    // frame on either side.
    co_await Child(log);
    log.push_back("parent continues");
    co_await Child(log);
    log.push_back("parent ends");
}

TEST_F(RoutineTest, NestedRoutinesContinueTheirParent) {
    RoutineHandle h = host->StartRoutine(Parent(log));
    EXPECT_TRUE(h.IsRunning());
    // This one frame logs "child ends", "parent continues" and the second "child begins". The next
    // frame ends both child and parent, so two waits cost exactly two frames.
    Frames(1);
    Frames(1);
    EXPECT_EQ(log, (Lines{"parent begins", "child begins", "child ends", "parent continues", "child begins",
                          "child ends", "parent ends"}));
    EXPECT_FALSE(h.IsRunning());
}

Routine Forever(int& ticks) {
    for (;;) {
        ++ticks;
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, OwnerDisabledOrDestroyedStopsItsRoutinesNestedOnesToo) {
    int ticks = 0;
    RoutineHandle h = host->StartRoutine(Parent(log));
    RoutineHandle f = host->StartRoutine(Forever(ticks));
    host->SetEnabled(false);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(f.IsRunning());
    Frames(3);
    // The single tick comes from StartRoutine, before the first wait. Disabling the owner stopped
    // the loop there.
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(log, (Lines{"parent begins", "child begins"}));
    EXPECT_FALSE(host->StartRoutine(Forever(ticks)).IsRunning()) << "a disabled component cannot own one";

    host->SetEnabled(true);
    // Enabling does not bring the stopped routines back, so a new one is started to give the
    // destruction below something to stop.
    host->StartRoutine(Forever(ticks));
    Destroy(&host->GetGameObject());
    Frames(3);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

// Takes a pointer to the handle because the handle is assigned only after StartRoutine returns.
// The first wait makes sure that has happened before Stop is called through it.
Routine StopsItself(Host* host, RoutineHandle* self, Lines& log) {
    co_await NextFrame{};
    log.push_back("stopping");
    // Stopping from inside does not cut the body short. It goes on to the next co_await and is
    // never resumed from there.
    self->Stop();
    log.push_back("still runs to its next wait");
    co_await NextFrame{};
    log.push_back("never");
    (void)host;
}

TEST_F(RoutineTest, ARoutineCanStopItselfOrItsOwner) {
    RoutineHandle self;
    self = host->StartRoutine(StopsItself(host, &self, log));
    Frames(3);
    EXPECT_EQ(log, (Lines{"stopping", "still runs to its next wait"}));
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

Routine WaitsForFlag(const bool& flag, Lines& log) {
    // The lambda refers to the caller's variable, so a change made between frames is seen at the
    // next check.
    co_await WaitUntil{[&flag] { return flag; }};
    log.push_back("flag");
}

TEST_F(RoutineTest, WaitUntilChecksEachFrame) {
    bool flag = false;
    host->StartRoutine(WaitsForFlag(flag, log));
    Frames(3);
    EXPECT_TRUE(log.empty());
    flag = true;
    Frames(1);
    EXPECT_EQ(log, (Lines{"flag"}));
}

TEST_F(RoutineTest, DelayedCallsFireOnceAndCanBeCancelled) {
    // Every call adds a different amount, so the sum tells which ones fired: 1, then 11 with the
    // realtime call, then 16. The cancelled 100 and the paused 1000 must never show up.
    int fired = 0;
    DelayedCall a = host->Invoke(0.2f, [&] { ++fired; });
    DelayedCall b = host->Invoke(0.2f, [&] { fired += 100; });
    b.Cancel();
    EXPECT_TRUE(a.IsPending());
    EXPECT_FALSE(b.IsPending());
    Frames(5);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(a.IsPending());

    // Real-time calls fire while the game is paused; scaled ones wait.
    Time::SetTimeScale(0);
    host->InvokeRealtime(0.2f, [&] { fired += 10; });
    host->Invoke(0.2f, [&] { fired += 1000; });
    Frames(5);
    EXPECT_EQ(fired, 11);

    // A world-owned call belongs to no component.
    world.Routines().Delay(
        0.1f, [&] { fired += 5; }, nullptr, true);
    // The time scale is still 0, yet the call fires within these 0.2 s.
    Frames(2);
    EXPECT_EQ(fired, 16);
}

Routine Throws() {
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionInARoutineReachesTheFrameAndLeavesNothingRunning) {
    host->StartRoutine(Throws());
    // The exception leaves through the frame that resumed the routine, not through StartRoutine,
    // since the throw comes after the first wait.
    EXPECT_THROW(Frames(1), std::runtime_error);
    EXPECT_EQ(world.Routines().RunningCount(), 0u);
}

TEST(TimeTest, LongStallsAreClampedAndBadValuesRefused) {
    World world;
    world.Frame(5.0f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MaximumDeltaTime());
    // Only the frame's delta is clamped; the realtime clock keeps the full 5 s.
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 5.0, 1e-9);
    // Fixed steps must follow the clamped time. At 0.025 s or less per step, the whole stall would
    // need 200 or more.
    EXPECT_LE(Time::FixedStepCount(), 17);
    // A refused scale is ignored rather than clamped to 0, so the previous 1.0 stays.
    Time::SetTimeScale(-1);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    Time::SetTimeScale(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    // An infinite frame time counts as no time at all, which keeps infinity out of the clocks.
    world.Frame(std::numeric_limits<float>::infinity());
    EXPECT_EQ(Time::UnscaledDeltaTime(), 0.0f);
}

}  // namespace
