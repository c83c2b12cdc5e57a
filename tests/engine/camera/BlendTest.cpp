/*
 * Checks the blend arithmetic on plain values, with no world or frames involved. A style and a
 * duration give a weight from 0 to 1, a lookup picks which definition applies between two sets of
 * camera names, and a linear mix applies a weight to two camera states.
 */
#include <gtest/gtest.h>

#include "engine/camera/BlendDefinition.h"
#include "engine/camera/CameraState.h"

namespace Engine::Testing {
namespace {

TEST(BlendCurveTest, StylesStartAtZeroEndAtOneAndShapeTheMiddle) {
    const struct {
        BlendStyle style;
        float quarter, half;
    } cases[] = {
        {BlendStyle::Linear, 0.25f, 0.5f},
        {BlendStyle::EaseInOut, 0.15625f, 0.5f},  // slow start, symmetric
        {BlendStyle::EaseIn, 0.0625f, 0.25f},     // slow start
        {BlendStyle::EaseOut, 0.4375f, 0.75f},    // fast start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        const BlendDefinition d{c.style, 1.0f};
        EXPECT_FLOAT_EQ(d.Evaluate(0), 0);
        EXPECT_FLOAT_EQ(d.Evaluate(0.25f), c.quarter);
        EXPECT_FLOAT_EQ(d.Evaluate(0.5f), c.half);
        EXPECT_FLOAT_EQ(d.Evaluate(1), 1);
        EXPECT_FLOAT_EQ(d.Evaluate(2), 1);  // clamped
        // Starting below zero lets the first weight, 0, pass. The 21 samples, 0.05 apart, must
        // then never fall.
        float prev = -1;
        for (int i = 0; i <= 20; ++i) {
            const float w = d.Evaluate(static_cast<float>(i) / 20.0f);
            EXPECT_GE(w, prev);
            prev = w;
        }
    }
    // A cut has full weight already at time 0, even with a duration of 1. A zero duration makes a
    // cut of another style too.
    EXPECT_FLOAT_EQ((BlendDefinition{BlendStyle::Cut, 1.0f}).Evaluate(0), 1);
    EXPECT_TRUE((BlendDefinition{BlendStyle::Cut, 1.0f}).IsCut());
    EXPECT_TRUE((BlendDefinition{BlendStyle::Linear, 0.0f}).IsCut());
    EXPECT_FALSE((BlendDefinition{BlendStyle::Linear, 0.1f}).IsCut());
}

TEST(BlendLookupTest, MostSpecificCustomBlendWinsOverTheDefault) {
    const BlendDefinition fallback{BlendStyle::EaseInOut, 2};
    // Rows run from least to most specific and each has its own time, so the time alone tells
    // which row won. Game to Store fits all four rows and must give 0, the exact pair listed last.
    const std::vector<CustomBlend> custom{
        {"*", "*", {BlendStyle::Linear, 9}},
        {"*", "Store", {BlendStyle::Linear, 3}},
        {"Game", "*", {BlendStyle::EaseIn, 4}},
        {"Game", "Store", {BlendStyle::Cut, 0}},
    };
    const struct {
        std::vector<std::string_view> from, to;
        float time;
    } cases[] = {
        {{"Game"}, {"Store"}, 0},  {{"Game"}, {"Bonus"}, 4},          {{"Start"}, {"Store"}, 3},
        {{"Start"}, {"Bonus"}, 9}, {{"Other", "Game"}, {"Store"}, 0},  // any of a camera's names counts
    };
    for (const auto& c : cases) EXPECT_EQ(FindBlend(custom, fallback, c.from, c.to).time, c.time);
    EXPECT_EQ(FindBlend({}, fallback, {"A"}, {"B"}).time, 2);
}

TEST(CameraStateTest, LerpBlendsPositionRotationAndLens) {
    CameraState a, b;
    a.position = Vec3(0, 0, 0);
    b.position = Vec3(10, 0, 0);
    b.rotation = AngleAxis(90, Vec3(0, 1, 0));
    a.lens.fieldOfView = 40;
    b.lens.fieldOfView = 60;
    b.lens.orthographic = true;
    const CameraState m = CameraState::Lerp(a, b, 0.5f);
    EXPECT_FLOAT_EQ(m.position.x, 5);
    EXPECT_NEAR(Angle(m.rotation, AngleAxis(45, Vec3(0, 1, 0))), 0, 1e-2);
    EXPECT_FLOAT_EQ(m.lens.fieldOfView, 50);
    // A flag cannot be mixed, so it switches over at the midpoint: 0.5 already takes b's value,
    // 0.49 still a's.
    EXPECT_TRUE(m.lens.orthographic);
    EXPECT_FALSE(CameraState::Lerp(a, b, 0.49f).lens.orthographic);
}

}  // namespace
}  // namespace Engine::Testing
