/*
 * Checks a keyframed curve: evaluation between and beyond its keys, and editing of the key list.
 * Curves are built from explicit keyframes, the Linear, EaseInOut and Constant factories, or
 * AddKey, whose automatic tangents depend on the neighbouring keys. An edit therefore has to keep
 * the keys sorted by time and also refresh the tangents around the change. Expected values come
 * from closed formulas wherever one exists.
 */
#include "engine/math/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Engine::Curve;
using Engine::Keyframe;
using Engine::TangentMode;

// The strict comparison also fails on two keys with equal times, so this checks uniqueness as well
// as order.
void ExpectSortedByTime(const Curve& curve) {
    const auto& keys = curve.Keys();
    for (size_t i = 1; i < keys.size(); ++i)
        EXPECT_LT(keys[i - 1].time, keys[i].time) << "keys " << i - 1 << ", " << i;
}

TEST(Curve, EmptyAndSingleKey) {
    Curve empty;
    EXPECT_EQ(empty.Length(), 0);
    for (float t : {-1.0f, 0.0f, 0.5f, 10.0f}) EXPECT_EQ(empty.Evaluate(t), 0.0f);

    Curve single;
    EXPECT_EQ(single.AddKey(2.0f, 7.5f), 0);
    for (float t : {-100.0f, 2.0f, 2.5f, 100.0f}) EXPECT_EQ(single.Evaluate(t), 7.5f);
}

TEST(Curve, TwoAutoKeysAreAStraightLine) {
    Curve curve;
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(1.0f, 1.0f);
    // 0.125 is exact in binary floating point, so the loop does reach t = 1 and tests the last key
    // too.
    for (float t = 0.0f; t <= 1.0f; t += 0.125f) EXPECT_NEAR(curve.Evaluate(t), t, 1e-6f) << t;
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.5f);

    // The arguments are start time, start value, end time and end value, which makes the slope (10
    // - 2) / (5 - 1) = 2.
    const Curve line = Curve::Linear(1.0f, 2.0f, 5.0f, 10.0f);
    for (float t = 1.0f; t <= 5.0f; t += 0.5f)
        EXPECT_NEAR(line.Evaluate(t), 2.0f + 2.0f * (t - 1.0f), 1e-5f) << t;
}

TEST(Curve, ValueIsHeldOutsideTheKeyedRange) {
    const Curve line = Curve::Linear(1.0f, 2.0f, 5.0f, 10.0f);
    EXPECT_EQ(line.Evaluate(0.0f), 2.0f);
    EXPECT_EQ(line.Evaluate(-1e9f), 2.0f);
    EXPECT_EQ(line.Evaluate(6.0f), 10.0f);
    EXPECT_EQ(line.Evaluate(1e9f), 10.0f);
    EXPECT_EQ(line.Evaluate(std::numeric_limits<float>::infinity()), 10.0f);
    // NaN has no place before, between or after the keys, so the test asks only for a finite
    // result.
    EXPECT_TRUE(std::isfinite(line.Evaluate(std::numeric_limits<float>::quiet_NaN())));

    const Curve flat = Curve::Constant(0.0f, 3.0f, 4.0f);
    for (float t : {-1.0f, 0.0f, 1.3f, 3.0f, 9.0f}) EXPECT_EQ(flat.Evaluate(t), 4.0f);
}

TEST(Curve, EaseInOutIsSmoothstep) {
    const Curve ease = Curve::EaseInOut(0.0f, 0.0f, 2.0f, 10.0f);
    for (float t = 0.0f; t <= 2.0f; t += 0.25f) {
        // Smoothstep works on normalised time: t = 0.5 gives s = 0.25 and an expected value of 10
        // * (0.1875 - 0.03125) = 1.5625.
        const float s = t / 2.0f;
        EXPECT_NEAR(ease.Evaluate(t), 10.0f * (3.0f * s * s - 2.0f * s * s * s), 1e-5f) << t;
    }
}

TEST(Curve, FreeTangentsAreHonoured) {
    // From 0 to 1 over [0, 1] with slope 0 leaving the first key and 3 entering the second, checked
    // against the Hermite basis written out.
    const Curve curve({{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 3.0f, 3.0f}});
    for (float s = 0.0f; s <= 1.0f; s += 0.1f) {
        // h01 weighs the end value and h11 the end tangent. The other two basis terms drop out
        // because the start value and start slope are 0. At s = 0.5 this gives 0.5 + 3 * -0.125 =
        // 0.125.
        const float h01 = -2.0f * s * s * s + 3.0f * s * s;
        const float h11 = s * s * s - s * s;
        EXPECT_NEAR(curve.Evaluate(s), h01 + 3.0f * h11, 1e-5f) << s;
    }
    // Free keys keep their tangents when other keys come and go.
    Curve edited = curve;
    edited.AddKey(2.0f, 0.0f);
    EXPECT_EQ(edited.Keys()[1].inTangent, 3.0f);
    EXPECT_EQ(edited.Keys()[0].outTangent, 0.0f);
}

TEST(Curve, InfiniteTangentSteps) {
    const float inf = std::numeric_limits<float>::infinity();
    // The fields are time, value, in tangent and out tangent. An infinite tangent on the segment
    // holds the left value right up to the next key's time, where the new value takes over.
    const Curve stepped({{0.0f, 1.0f, 0.0f, inf}, {1.0f, 5.0f, inf, 0.0f}});
    EXPECT_EQ(stepped.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(0.999f), 1.0f);
    EXPECT_EQ(stepped.Evaluate(1.0f), 5.0f);
}

TEST(Curve, ThreeKeySmoothCurvePassesThroughKeysAndIsContinuous) {
    Curve curve;
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(1.0f, 2.0f);
    curve.AddKey(3.0f, 3.0f);
    for (const Keyframe& k : curve.Keys()) EXPECT_FLOAT_EQ(curve.Evaluate(k.time), k.value) << k.time;

    // Value and slope agree from both sides of the inner key.
    const float h = 1e-3f;
    // The slope here is about 1, so the two samples should differ by roughly 0.002; the tolerance
    // leaves room for that but not for a real jump.
    EXPECT_NEAR(curve.Evaluate(1.0f - h), curve.Evaluate(1.0f + h), 1e-2f);
    const float leftSlope = (curve.Evaluate(1.0f) - curve.Evaluate(1.0f - h)) / h;
    const float rightSlope = (curve.Evaluate(1.0f + h) - curve.Evaluate(1.0f)) / h;
    EXPECT_NEAR(leftSlope, rightSlope, 2e-2f);
    // The inner tangent is the slope between the neighbours.
    EXPECT_FLOAT_EQ(curve.Keys()[1].outTangent, 1.0f);

    // No jumps anywhere: small steps in t give small steps in value.
    float previous = curve.Evaluate(-0.5f);
    for (float t = -0.5f; t <= 3.5f; t += 0.01f) {
        const float v = curve.Evaluate(t);
        // 0.05 per 0.01 of time allows a slope of 5, while the steepest average slope between
        // these keys is 2.
        EXPECT_LT(std::fabs(v - previous), 0.05f) << t;
        previous = v;
    }
}

// Between two keys the curve must stay within those two keys' values. Using the plain slope
// between neighbours as tangent would break this: in the plateau case the key at 1 would get (1 -
// 0) / 2 = 0.5 and carry the curve above 1 on the flat part.
TEST(Curve, AutoTangentsDoNotOvershoot) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> points;
    };
    const Case cases[] = {
        {"rise then plateau", {{0, 0}, {1, 1}, {2, 1}}},
        {"peak", {{0, 0}, {1, 1}, {2, 0}}},
        {"steep then shallow", {{0, 0}, {0.1f, 5}, {4, 5.5f}}},
        {"falling", {{0, 10}, {1, 6}, {2, 5}, {5, 0}}},
    };
    for (const auto& c : cases) {
        Curve curve;
        for (auto [t, v] : c.points) curve.AddKey(t, v);
        for (size_t i = 1; i < c.points.size(); ++i) {
            const auto [t0, v0] = c.points[i - 1];
            const auto [t1, v1] = c.points[i];
            for (int step = 0; step <= 50; ++step) {
                // Computing t from the step index keeps rounding from building up across the
                // segment.
                const float t = t0 + (t1 - t0) * static_cast<float>(step) / 50.0f;
                const float v = curve.Evaluate(t);
                EXPECT_GE(v, std::min(v0, v1) - 1e-5f) << c.name << " t=" << t;
                EXPECT_LE(v, std::max(v0, v1) + 1e-5f) << c.name << " t=" << t;
            }
        }
    }
}

TEST(Curve, AddKeyKeepsOrderAndReplacesSameTime) {
    Curve curve;
    const float times[] = {3.0f, 1.0f, 4.0f, 0.5f, 2.0f};
    for (float t : times) {
        // The returned index is the place after sorting: adding time 1 to a curve that holds only
        // time 3 gives 0.
        const int index = curve.AddKey(t, t * 10.0f);
        ASSERT_GE(index, 0);
        EXPECT_EQ(curve.Keys()[static_cast<size_t>(index)].time, t);
        ExpectSortedByTime(curve);
    }
    EXPECT_EQ(curve.Length(), 5);

    // Time 2 is already keyed, so the value is overwritten and the length stays 5.
    const int replaced = curve.AddKey(2.0f, -1.0f);
    EXPECT_EQ(curve.Length(), 5);
    EXPECT_EQ(curve.Keys()[static_cast<size_t>(replaced)].value, -1.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), -1.0f);

    // A time or value that is not finite is refused with -1 and leaves the curve as it was.
    EXPECT_EQ(curve.AddKey(std::numeric_limits<float>::quiet_NaN(), 1.0f), -1);
    EXPECT_EQ(curve.AddKey(1.5f, std::numeric_limits<float>::infinity()), -1);
    EXPECT_EQ(curve.Length(), 5);
}

TEST(Curve, RemoveKeyRecomputesNeighbours) {
    Curve curve;
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(1.0f, 5.0f);
    curve.AddKey(2.0f, 2.0f);
    // The remaining keys had tangents shaped by the middle key at 5. Unless they are recomputed,
    // the curve can bend away from the straight line checked below.
    EXPECT_TRUE(curve.RemoveKey(1));
    EXPECT_EQ(curve.Length(), 2);
    ExpectSortedByTime(curve);
    // What is left is the straight line through the remaining keys.
    EXPECT_NEAR(curve.Evaluate(1.0f), 1.0f, 1e-6f);

    EXPECT_FALSE(curve.RemoveKey(-1));
    // Two keys remain, so index 2 is one past the end.
    EXPECT_FALSE(curve.RemoveKey(2));
    EXPECT_EQ(curve.Length(), 2);
}

TEST(Curve, MoveKeyResorts) {
    Curve curve;
    curve.AddKey(0.0f, 0.0f);
    curve.AddKey(1.0f, 1.0f);
    curve.AddKey(2.0f, 2.0f);
    // Moving the key from time 0 to 3 carries it past times 1 and 2, so its index changes from 0
    // to 2 and the old key 1 becomes key 0. Indices held from before a move may be stale.
    const int moved = curve.MoveKey(0, Keyframe{3.0f, 9.0f, 0.0f, 0.0f, TangentMode::Auto});
    EXPECT_EQ(moved, 2);
    ExpectSortedByTime(curve);
    EXPECT_EQ(curve.Keys()[2].value, 9.0f);
    EXPECT_EQ(curve.Keys()[0].time, 1.0f);

    // Onto another key's time: that key is replaced.
    const int onto = curve.MoveKey(0, Keyframe{2.0f, -4.0f});
    // The keys stood at 1, 2 and 3. The move empties time 1 and replaces the key at 2, leaving
    // two.
    EXPECT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve.Keys()[static_cast<size_t>(onto)].value, -4.0f);

    EXPECT_EQ(curve.MoveKey(5, Keyframe{1.0f, 1.0f}), -1);
    EXPECT_EQ(curve.MoveKey(0, Keyframe{std::numeric_limits<float>::quiet_NaN(), 1.0f}), -1);
    EXPECT_EQ(curve.Length(), 2);
}

TEST(Curve, ConstructorSortsAndDropsBadKeys) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The keys with a NaN time or value are dropped before they can upset the sort. The valid key
    // at time 1 survives its bad twin, so three of five remain.
    const Curve curve({{2.0f, 4.0f}, {nan, 1.0f}, {0.0f, 0.0f}, {1.0f, nan}, {1.0f, 2.0f}});
    EXPECT_EQ(curve.Length(), 3);
    ExpectSortedByTime(curve);
    EXPECT_EQ(curve.StartTime(), 0.0f);
    EXPECT_EQ(curve.EndTime(), 2.0f);
}

}  // namespace
