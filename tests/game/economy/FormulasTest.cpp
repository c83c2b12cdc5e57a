/*
 * Checks the mapping and curve helpers against values worked out by hand. The mapping cases run
 * from a table through both the free and the clamped version; the curves are sampled at single
 * points.
 */
#include <gtest/gtest.h>

#include "game/economy/Formulas.h"

using namespace Game;

namespace {

// One input with the results of both functions, so each row shows where they part: inside the
// range they agree.
struct MapCase {
    double input, inMin, inMax, outMin, outMax, map, clamped;
};

// For 0.5 in [1, 3] the fraction is -0.25, and 0.5 - 0.25 * 0.9 gives 0.275. For 4 in the inverted
// [10, 0] the fraction is 0.6, yet the clamped result is 0 because 4 lies below the first bound.
TEST(FormulasTest, MapExtrapolatesAndClampedMapHoldsTheEnds) {
    const MapCase cases[] = {
        {5, 0, 10, 0, 1, 0.5, 0.5},        {0, 0, 10, 0, 1, 0, 0},     {10, 0, 10, 0, 1, 1, 1},
        {15, 0, 10, 0, 1, 1.5, 1},         {-5, 0, 10, 0, 1, -0.5, 0}, {2, 1, 3, 10, 20, 15, 15},
        {0.5, 1, 3, 0.5, 1.4, 0.275, 0.5}, {4, 10, 0, 0, 1, 0.6, 0}, /* inverted: lower bound tested first */
        {12, 10, 0, 0, 1, -0.2, 1},        {-1, 10, 0, 0, 1, 1.1, 0},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "input " << c.input << " in [" << c.inMin << ", " << c.inMax << "]");
        EXPECT_NEAR(Formula1::Map(c.input, c.inMin, c.inMax, c.outMin, c.outMax), c.map, 1e-12);
        EXPECT_NEAR(Formula1::ClampedMap(c.input, c.inMin, c.inMax, c.outMin, c.outMax), c.clamped, 1e-12);
    }
}

TEST(FormulasTest, ArcCurvesPeakAtHalfAndTurnBelowPastTheEnd) {
    const Engine::Vec3 a(0, 2, 0), b(10, 2, 4);
    // At t = 0.5 the arc adds its full height: 2 + 4 * 3 * (0.5 - 0.25) = 5.
    const Engine::Vec3 mid = Formula3::SmoothCurveY(a, b, 3, 0.5f);
    EXPECT_FLOAT_EQ(mid.x, 5);
    EXPECT_FLOAT_EQ(mid.y, 5);
    EXPECT_FLOAT_EQ(mid.z, 2);
    const Engine::Vec3 past = Formula3::SmoothCurveY(a, b, 3, 1.5f);
    EXPECT_FLOAT_EQ(past.x, 10) << "the straight part clamps t";
    EXPECT_FLOAT_EQ(past.y, 2 - 3 * 3) << "the arc does not: 4h(t - t²) = -3h at t = 1.5";
    EXPECT_FLOAT_EQ(Formula3::SmoothCurveX(a, b, 1, 0.5f).x, 6);
    EXPECT_FLOAT_EQ(Formula3::SmoothCurveZ(a, b, 1, 0.5f).z, 3);
    const Engine::Vec2 arc = Formula2::SmoothCurve({0, 0}, {4, 2}, 2, 0.25f);
    EXPECT_FLOAT_EQ(arc.x, 1);
    // The arc adds 1.5 to the straight line's 0.5, so 2 is expected.
    EXPECT_FLOAT_EQ(arc.y, 4 * (2 * 0.25f - 2 * 0.0625f) + 0.5f);
}

TEST(FormulasTest, LibraryCurvesFollowTheirDefinitions) {
    EXPECT_FLOAT_EQ(Formula1::OutSine(2, 1), 3);
    EXPECT_FLOAT_EQ(Formula1::OutSine(0, 0), 0);
    EXPECT_FLOAT_EQ(Formula1::SquareRoot(1, 4), 1 + 4 + 32);
}

}  // namespace
