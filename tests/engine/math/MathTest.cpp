/*
 * Checks the scalar and vector helpers for clamping, blending, stepping, comparing, wrapping and
 * smoothing. Most cases are single calls with hand-worked results, chosen at the limits where such
 * helpers go wrong: factors outside 0 to 1, equal bounds, negative input and oversized steps.
 * SmoothDamp is run as a simulation instead, because it carries its velocity from call to call.
 */
#include "engine/math/Math.h"

#include <gtest/gtest.h>

namespace {

using namespace Engine;

TEST(MathScalars, ClampAndLerp) {
    EXPECT_EQ(Clamp(5, 0, 3), 3);
    EXPECT_EQ(Clamp(-5, 0, 3), 0);
    EXPECT_EQ(Clamp(2, 0, 3), 2);
    EXPECT_FLOAT_EQ(Clamp(2.5f, 0, 1), 1.0f);
    EXPECT_FLOAT_EQ(Clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Clamp01(-0.5f), 0.0f);

    EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, 2.0f), 20.0f);
    EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, -1.0f), 10.0f);
    // Without the clamp the factor extrapolates: 10 + 10 * 2 = 30.
    EXPECT_FLOAT_EQ(LerpUnclamped(10.0f, 20.0f, 2.0f), 30.0f);
    EXPECT_FLOAT_EQ(LerpUnclamped(10.0f, 20.0f, -1.0f), 0.0f);

    const Vec3 v = Lerp(Vec3(0, 0, 0), Vec3(2, 4, 8), 0.5f);
    EXPECT_EQ(v, Vec3(1, 2, 4));
    EXPECT_EQ(Lerp(Vec3(0), Vec3(2, 4, 8), 3.0f), Vec3(2, 4, 8));
    EXPECT_EQ(LerpUnclamped(Vec2(0), Vec2(1, 2), 2.0f), Vec2(2, 4));

    EXPECT_FLOAT_EQ(InverseLerp(10.0f, 20.0f, 15.0f), 0.5f);
    // The bounds may run downwards: (12 - 20) / (10 - 20) = 0.8.
    EXPECT_FLOAT_EQ(InverseLerp(20.0f, 10.0f, 12.0f), 0.8f);
    EXPECT_FLOAT_EQ(InverseLerp(10.0f, 20.0f, 30.0f), 1.0f);
    EXPECT_FLOAT_EQ(InverseLerp(10.0f, 20.0f, 0.0f), 0.0f);
    // Equal bounds would divide by zero, so the result is defined as 0.
    EXPECT_FLOAT_EQ(InverseLerp(5.0f, 5.0f, 5.0f), 0.0f);
}

TEST(MathScalars, MoveTowardsNeverOvershoots) {
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(0.0f, -10.0f, 3.0f), -3.0f);
    EXPECT_FLOAT_EQ(MoveTowards(9.0f, 10.0f, 3.0f), 10.0f);
    EXPECT_FLOAT_EQ(MoveTowards(11.0f, 10.0f, 3.0f), 10.0f);

    // The target is 5 away, so a step of 2.5 covers half of each axis.
    const Vec3 step = MoveTowards(Vec3(0), Vec3(3, 4, 0), 2.5f);
    EXPECT_NEAR(step.x, 1.5f, 1e-6f);
    EXPECT_NEAR(step.y, 2.0f, 1e-6f);
    EXPECT_EQ(MoveTowards(Vec3(0), Vec3(3, 4, 0), 5.0f), Vec3(3, 4, 0));
    // Start and target coincide, so there is no direction to normalise, and the result must not
    // turn into NaN.
    EXPECT_EQ(MoveTowards(Vec3(1), Vec3(1), 0.0f), Vec3(1));
}

TEST(MathScalars, Approximately) {
    EXPECT_TRUE(Approximately(1.0f, 1.0f));
    EXPECT_TRUE(Approximately(1.0f, std::nextafter(1.0f, 2.0f)));
    EXPECT_TRUE(Approximately(0.1f + 0.2f, 0.3f));
    // The tolerance grows with the operands: a gap of 0.5 passes at a million, while 1e-5 next to
    // zero does not.
    EXPECT_TRUE(Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_TRUE(Approximately(0.0f, 0.0f));
    EXPECT_FALSE(Approximately(0.0f, 1e-5f));
    EXPECT_FALSE(Approximately(1.0f, 1.001f));
    EXPECT_FALSE(Approximately(-1.0f, 1.0f));
}

TEST(MathScalars, RepeatPingPongDeltaAngle) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // For t = 4 and length 3, Repeat wraps to 1 and PingPong turns back to 2. For t = -1, Repeat
    // still gives a value from the start of the range, 2.
    const Case cases[] = {
        {0.0f, 3.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 1.0f, 1.0f},  {4.0f, 3.0f, 1.0f, 2.0f},
        {7.0f, 3.0f, 1.0f, 1.0f}, {-1.0f, 3.0f, 2.0f, 1.0f}, {5.5f, 3.0f, 2.5f, 0.5f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
        EXPECT_NEAR(PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
    }

    // The result is the shorter signed turn, and an exact half turn comes out as +180.
    EXPECT_FLOAT_EQ(DeltaAngle(350.0f, 10.0f), 20.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(10.0f, 350.0f), -20.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(0.0f, 180.0f), 180.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(0.0f, 540.0f), 180.0f);
    EXPECT_FLOAT_EQ(DeltaAngle(-720.0f, 45.0f), 45.0f);
}

TEST(MathScalars, SmoothDampSettlesWithoutPassingTheTarget) {
    float value = 0.0f;
    float velocity = 0.0f;
    float previous = value;
    for (int i = 0; i < 600; ++i) {
        value = SmoothDamp(value, 10.0f, velocity, 0.3f, Infinity, 1.0f / 60.0f);
        EXPECT_LE(value, 10.0f);
        EXPECT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);

    // A huge step must not make it overshoot either.
    value = 0.0f;
    // Velocity is state that each call updates, so a fresh run must reset it together with the
    // value.
    velocity = 0.0f;
    value = SmoothDamp(value, 10.0f, velocity, 0.1f, Infinity, 5.0f);
    EXPECT_LE(value, 10.0f);

    // Speed limit: per-frame movement stays near maxSpeed * dt.
    value = 0.0f;
    velocity = 0.0f;
    for (int i = 0; i < 60; ++i) {
        const float before = value;
        value = SmoothDamp(value, 1000.0f, velocity, 0.5f, 2.0f, 1.0f / 60.0f);
        // 2 units per second at 60 frames per second is about 0.033 per frame, with 1% slack for
        // rounding.
        EXPECT_LE(value - before, 2.0f / 60.0f * 1.01f);
    }
}

}  // namespace
