#include <gtest/gtest.h>

#include "engine/platform/FramePacer.h"

namespace Engine {
namespace {

constexpr double P = 1.0 / 50.0;

TEST(FramePacerTest, SteadyFramesWaitOutTheRestOfThePeriod) {
    FramePacer pacer;
    pacer.SetTargetFrameRate(50);
    double now = 1.0;
    EXPECT_DOUBLE_EQ(pacer.WaitAfterFrame(now), 0.0);  // the first frame starts the schedule
    for (int i = 0; i < 5; ++i) {
        const double start = now;  // frame released at its deadline
        now = start + 0.005;       // 5 ms of work
        const double wait = pacer.WaitAfterFrame(now);
        EXPECT_NEAR(now + wait - start, P, 1e-12) << "frame " << i;
        now += wait;
    }
}

TEST(FramePacerTest, ASlowFrameIsCaughtUpOnceAndAVeryLateOneRestarts) {
    FramePacer pacer;
    pacer.SetTargetFrameRate(50);
    pacer.WaitAfterFrame(0.0);  // next deadline P
    // Finishing 10 ms after the deadline: no wait, and the next deadline stays on the grid.
    EXPECT_DOUBLE_EQ(pacer.WaitAfterFrame(P + 0.010), 0.0);
    EXPECT_NEAR(pacer.WaitAfterFrame(P + 0.015), 2 * P - (P + 0.015), 1e-12);
    // Three periods late: a fresh schedule instead of a burst of short frames.
    EXPECT_DOUBLE_EQ(pacer.WaitAfterFrame(10.0), 0.0);
    EXPECT_NEAR(pacer.WaitAfterFrame(10.001), P - 0.001, 1e-12);
}

TEST(FramePacerTest, NoTargetMeansNoWait) {
    FramePacer pacer;
    for (int fps : {0, -1}) {
        pacer.SetTargetFrameRate(fps);
        EXPECT_EQ(pacer.WaitAfterFrame(1.0), 0.0);
        EXPECT_EQ(pacer.WaitAfterFrame(1.0001), 0.0);
    }
}

}  // namespace
}  // namespace Engine
