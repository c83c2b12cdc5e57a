/*
 * Checks colour gradients, which keep colour keys and alpha keys in two separate lists with their
 * own times. Evaluate reads each list on its own and joins the results, either blending between
 * neighbouring keys or, in Fixed mode, taking one key whole. SetKeys replaces both lists together
 * or, when it refuses the input, neither.
 */
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace Engine;

void ExpectColorNear(const Color& actual, const Color& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "channel " << i;
}

TEST(Gradient, DefaultIsOpaqueWhite) {
    const Gradient gradient;
    for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f}) ExpectColorNear(gradient.Evaluate(t), Colors::White);
}

TEST(Gradient, BlendInterpolatesAndClamps) {
    const Gradient gradient({{Vec3(1, 0, 0), 0.0f}, {Vec3(0, 0, 1), 1.0f}}, {{0.0f, 0.2f}, {1.0f, 0.8f}});
    // Colour is a quarter of the way from 0 to 1, but alpha runs only from 0.2 to 0.8, so it has
    // reached (0.25 - 0.2) / 0.6 = 0.0833.
    ExpectColorNear(gradient.Evaluate(0.25f), Color(0.75f, 0.0f, 0.25f, 0.0833333f));
    ExpectColorNear(gradient.Evaluate(0.5f), Color(0.5f, 0.0f, 0.5f, 0.5f));
    // Alpha is held before its first key and after its last.
    EXPECT_FLOAT_EQ(gradient.Evaluate(0.1f).w, 0.0f);
    EXPECT_FLOAT_EQ(gradient.Evaluate(0.9f).w, 1.0f);
    ExpectColorNear(gradient.Evaluate(-3.0f), Color(1, 0, 0, 0));
    ExpectColorNear(gradient.Evaluate(7.0f), Color(0, 0, 1, 1));
}

TEST(Gradient, ThreeColourKeys) {
    const Gradient gradient({{Vec3(1, 0, 0), 0.0f}, {Vec3(0, 1, 0), 0.5f}, {Vec3(0, 0, 1), 1.0f}}, {});
    ExpectColorNear(gradient.Evaluate(0.5f), Color(0, 1, 0, 1));
    ExpectColorNear(gradient.Evaluate(0.75f), Color(0, 0.5f, 0.5f, 1));
    ExpectColorNear(gradient.Evaluate(0.25f), Color(0.5f, 0.5f, 0, 1));
}

TEST(Gradient, FixedModeTakesTheNextKey) {
    Gradient gradient({{Vec3(1, 0, 0), 0.5f}, {Vec3(0, 0, 1), 1.0f}}, {{0.25f, 0.3f}, {1.0f, 1.0f}},
                      GradientMode::Fixed);
    struct Case {
        float t;
        Color expected;
    };
    // A key rules up to and including its own time: at 0.3 alpha is still 0.25, at 0.31 it is
    // already 1. Past the last key, that key holds.
    const Case cases[] = {
        {0.0f, Color(1, 0, 0, 0.25f)}, {0.3f, Color(1, 0, 0, 0.25f)}, {0.31f, Color(1, 0, 0, 1)},
        {0.5f, Color(1, 0, 0, 1)},     {0.51f, Color(0, 0, 1, 1)},    {0.99f, Color(0, 0, 1, 1)},
        {1.0f, Color(0, 0, 1, 1)},     {5.0f, Color(0, 0, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectColorNear(gradient.Evaluate(c.t), c.expected);
    }
    // Switching back to Blend changes the in-between values only.
    gradient.SetMode(GradientMode::Blend);
    // 0.75 is halfway between the colour keys at 0.5 and 1, and 0.45 / 0.7 of the way between the
    // alpha keys at 0.3 and 1.
    ExpectColorNear(gradient.Evaluate(0.75f), Color(0.5f, 0, 0.5f, 0.25f + 0.75f * (0.45f / 0.7f)));
}

TEST(Gradient, KeysAreSortedAndTimesClamped) {
    // The times 1.5 and -0.5 clamp to 1 and 0, and sorting then puts the red key first.
    const Gradient gradient({{Vec3(0, 0, 1), 1.5f}, {Vec3(1, 0, 0), -0.5f}}, {});
    ASSERT_EQ(gradient.ColorKeys().size(), 2u);
    EXPECT_EQ(gradient.ColorKeys()[0].time, 0.0f);
    EXPECT_EQ(gradient.ColorKeys()[1].time, 1.0f);
    ExpectColorNear(gradient.Evaluate(0.5f), Color(0.5f, 0, 0.5f, 1));
}

TEST(Gradient, TooManyOrBadKeysAreRefused) {
    std::vector<GradientColorKey> eight;
    // Key i is grey i / 7 at time i / 7, so the eight keys form a straight ramp and 0.5 reads as
    // 0.5.
    for (size_t i = 0; i < Gradient::MaxKeys; ++i)
        eight.push_back({Vec3(static_cast<float>(i) / 7.0f), static_cast<float>(i) / 7.0f});
    Gradient gradient;
    std::string error;
    ASSERT_TRUE(gradient.SetKeys(eight, {}, &error));
    EXPECT_EQ(gradient.ColorKeys().size(), 8u);
    ExpectColorNear(gradient.Evaluate(0.5f), Color(0.5f, 0.5f, 0.5f, 1));

    auto nine = eight;
    nine.push_back({Vec3(1, 0, 0), 1.0f});
    EXPECT_FALSE(gradient.SetKeys(nine, {}, &error));
    EXPECT_NE(error.find("9 colour keys"), std::string::npos) << error;
    EXPECT_EQ(gradient.ColorKeys().size(), 8u);  // unchanged

    std::vector<GradientAlphaKey> alphas(9, GradientAlphaKey{0.5f, 0.5f});
    EXPECT_FALSE(gradient.SetKeys({}, alphas, &error));
    EXPECT_NE(error.find("alpha"), std::string::npos) << error;

    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(gradient.SetKeys({{Vec3(nan, 0, 0), 0.0f}}, {}, &error));
    // The error text is optional: with a null pointer, the return value alone reports the refusal.
    EXPECT_FALSE(gradient.SetKeys({}, {{1.0f, nan}}, nullptr));
    EXPECT_EQ(gradient.ColorKeys().size(), 8u);

    // The constructor falls back to opaque white rather than keeping half of a bad list.
    const Gradient refused(nine, {});
    ExpectColorNear(refused.Evaluate(0.3f), Colors::White);
}

TEST(Gradient, EmptyKeyListsReadAsWhiteAndOpaque) {
    Gradient gradient;
    // A single key applies at all times, so alpha 0.5 set at time 0 also holds at 0.7.
    ASSERT_TRUE(gradient.SetKeys({}, {{0.5f, 0.0f}}));
    ExpectColorNear(gradient.Evaluate(0.7f), Color(1, 1, 1, 0.5f));
    // The empty alpha list replaces the earlier key rather than keeping it, so alpha returns to 1.
    ASSERT_TRUE(gradient.SetKeys({{Vec3(0, 1, 0), 0.0f}}, {}));
    ExpectColorNear(gradient.Evaluate(0.7f), Color(0, 1, 0, 1));
}

}  // namespace
