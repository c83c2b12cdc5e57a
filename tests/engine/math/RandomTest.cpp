#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Engine::Random;
using Engine::RandomStream;
using Engine::Vec2;
using Engine::Vec3;

// Replays and seeded levels recorded on one machine must play the same on every other, so the raw
// stream is pinned to the published xoshiro128** algorithm (expected words computed with an
// independent implementation of the reference generator and of splitmix64).
TEST(Random, StreamMatchesTheReferenceGenerator) {
    RandomStream fromState;
    fromState.SetState({1, 2, 3, 4});
    const uint32_t expectedFromState[] = {0x00002D00u, 0x00000000u, 0x005A7080u, 0x04389D80u};
    for (uint32_t expected : expectedFromState) EXPECT_EQ(fromState.NextUInt(), expected);

    RandomStream seeded(12345);
    const RandomStream::State expectedState = {0xA9D111A0u, 0x22118258u, 0xF713F8EDu, 0x346EDCE5u};
    EXPECT_EQ(seeded.GetState(), expectedState);
    const uint32_t expectedSeeded[] = {0x89F4BEFDu, 0x94E95A78u, 0x7A8293BCu, 0xF0F3CCF8u};
    for (uint32_t expected : expectedSeeded) EXPECT_EQ(seeded.NextUInt(), expected);
}

TEST(Random, SameSeedSameRun) {
    auto draw = [](RandomStream& r) {
        std::vector<float> out;
        for (int i = 0; i < 64; ++i) {
            out.push_back(r.Value());
            out.push_back(static_cast<float>(r.Range(-50, 50)));
            out.push_back(r.Range(-2.0f, 3.0f));
            const Vec2 c = r.InsideUnitCircle();
            out.push_back(c.x);
            out.push_back(c.y);
            const Vec3 s = r.OnUnitSphere();
            out.push_back(s.z);
            out.push_back(r.RotationUniform().w);
        }
        return out;
    };
    RandomStream a(42), b(42), c(43);
    const auto runA = draw(a);
    EXPECT_EQ(runA, draw(b));
    EXPECT_NE(runA, draw(c));

    // Re-seeding restarts the run; a saved state resumes it.
    a.InitState(42);
    const auto state = a.GetState();
    EXPECT_EQ(draw(a), runA);
    b.SetState(state);
    EXPECT_EQ(draw(b), runA);

    // The global stream is a RandomStream like any other.
    Random::InitState(42);
    RandomStream same(42);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(Random::Range(0, 1000), same.Range(0, 1000));
}

TEST(Random, AllZeroStateIsRepaired) {
    RandomStream r;
    r.SetState({0, 0, 0, 0});
    EXPECT_NE(r.GetState(), (RandomStream::State{0, 0, 0, 0}));
    uint32_t any = 0;
    for (int i = 0; i < 8; ++i) any |= r.NextUInt();
    EXPECT_NE(any, 0u);
}

TEST(Random, IntRangeStaysInHalfOpenBoundsAndReachesBothEnds) {
    struct Case {
        int32_t a, b;
    };
    const Case cases[] = {{0, 10},
                          {-5, 5},
                          {-10, -3},
                          {0, 2},
                          {100, 101},
                          {-2147483647 - 1, -2147483647 + 1},
                          {2147483647 - 3, 2147483647}};
    RandomStream r(99);
    for (const auto& c : cases) {
        bool sawLow = false, sawHigh = false;
        for (int i = 0; i < 20000; ++i) {
            const int32_t v = r.Range(c.a, c.b);
            ASSERT_GE(v, c.a) << c.a << ".." << c.b;
            ASSERT_LT(v, c.b) << c.a << ".." << c.b;
            sawLow |= v == c.a;
            sawHigh |= v == c.b - 1;
        }
        EXPECT_TRUE(sawLow) << c.a << ".." << c.b;
        EXPECT_TRUE(sawHigh) << c.a << ".." << c.b;
    }
}

TEST(Random, IntRangeEdgeCases) {
    RandomStream r(5);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(7, 3), 7);
    EXPECT_EQ(r.Range(-1, -2), -1);

    // The whole int32 span: no overflow, both signs, never the exclusive top.
    const int32_t lo = std::numeric_limits<int32_t>::min();
    const int32_t hi = std::numeric_limits<int32_t>::max();
    int negatives = 0;
    for (int i = 0; i < 10000; ++i) {
        const int32_t v = r.Range(lo, hi);
        ASSERT_NE(v, hi);
        negatives += v < 0;
    }
    EXPECT_GT(negatives, 4500);
    EXPECT_LT(negatives, 5500);
}

TEST(Random, IntRangeHasNoModuloBias) {
    // With a span of 3 * 2^30, "bits % span" would land in the lowest third half of the time.
    RandomStream r(2024);
    const int32_t a = std::numeric_limits<int32_t>::min();
    const int32_t b = 1 << 30;  // a + 3 * 2^30
    const int draws = 60000;
    int lowThird = 0;
    for (int i = 0; i < draws; ++i) lowThird += r.Range(a, b) < a + (1 << 30);
    EXPECT_NEAR(static_cast<double>(lowThird) / draws, 1.0 / 3.0, 0.015);

    // Small spans: every value about equally often.
    int counts[6] = {};
    for (int i = 0; i < draws; ++i) ++counts[r.Range(0, 6)];
    for (int count : counts) EXPECT_NEAR(static_cast<double>(count) / draws, 1.0 / 6.0, 0.01);
}

TEST(Random, UnitValueIncludesBothEnds) {
    EXPECT_EQ(RandomStream::UnitFromBits(0u), 0.0f);
    EXPECT_EQ(RandomStream::UnitFromBits(0xFFFFFFFFu), 1.0f);
    EXPECT_LT(RandomStream::UnitFromBits(0xFFFFFEFFu), 1.0f);
    EXPECT_GT(RandomStream::UnitFromBits(0x00000100u), 0.0f);

    RandomStream r(1);
    double sum = 0.0;
    const int draws = 50000;
    for (int i = 0; i < draws; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        sum += v;
    }
    EXPECT_NEAR(sum / draws, 0.5, 0.01);
}

TEST(Random, FloatRangeIncludesBothEndsAndNeverLeaves) {
    struct Case {
        float a, b;
    };
    const float big = std::numeric_limits<float>::max();
    const Case cases[] = {{0.0f, 1.0f}, {-3.0f, 7.5f},       {7.5f, -3.0f}, {2.0f, 2.0f}, {-1e-3f, 1e-3f},
                          {0.1f, 0.3f}, {1e6f, 1e6f + 1.0f}, {-big, big},   {big, big}};
    RandomStream r(77);
    for (const auto& c : cases) {
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        // The ends are reachable: the extreme unit values map exactly onto them.
        EXPECT_EQ(RandomStream::RangeFromUnit(c.a, c.b, 0.0f), c.a);
        EXPECT_EQ(RandomStream::RangeFromUnit(c.a, c.b, 1.0f), c.b);
        for (int i = 0; i < 5000; ++i) {
            const float v = r.Range(c.a, c.b);
            ASSERT_GE(v, lo) << c.a << ".." << c.b;
            ASSERT_LE(v, hi) << c.a << ".." << c.b;
        }
        // Every unit value, including rounding-prone ones, stays inside.
        for (uint32_t bits : {0u, 1u << 8, 0x7FFFFF00u, 0x80000000u, 0xFFFFFE00u, 0xFFFFFFFFu}) {
            const float v = RandomStream::RangeFromUnit(c.a, c.b, RandomStream::UnitFromBits(bits));
            EXPECT_GE(v, lo);
            EXPECT_LE(v, hi);
        }
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(r.Range(nan, 1.0f), 0.0f);
    EXPECT_EQ(r.Range(0.0f, nan), 0.0f);
}

TEST(Random, InsideUnitCircleIsUniformOverTheDisc) {
    RandomStream r(3);
    const int draws = 40000;
    int inner = 0;
    int quadrants[4] = {};
    Vec2 mean(0.0f);
    for (int i = 0; i < draws; ++i) {
        const Vec2 p = r.InsideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
        inner += p.x * p.x + p.y * p.y <= 0.25f;
        ++quadrants[(p.x < 0 ? 1 : 0) + (p.y < 0 ? 2 : 0)];
        mean += p;
    }
    // Uniform by area: a quarter of the points within half the radius.
    EXPECT_NEAR(static_cast<double>(inner) / draws, 0.25, 0.01);
    for (int q : quadrants) EXPECT_NEAR(static_cast<double>(q) / draws, 0.25, 0.01);
    EXPECT_NEAR(mean.x / draws, 0.0f, 0.01f);
    EXPECT_NEAR(mean.y / draws, 0.0f, 0.01f);
}

TEST(Random, SphereSamplesAndRotations) {
    RandomStream r(4);
    const int draws = 30000;
    int inner = 0;
    Vec3 meanOn(0.0f), meanForward(0.0f);
    for (int i = 0; i < draws; ++i) {
        const Vec3 in = r.InsideUnitSphere();
        const float len2 = glm::dot(in, in);
        ASSERT_LE(len2, 1.0f);
        inner += len2 <= 0.25f;

        const Vec3 on = r.OnUnitSphere();
        ASSERT_NEAR(glm::length(on), 1.0f, 1e-5f);
        meanOn += on;

        const Engine::Quat q = r.RotationUniform();
        ASSERT_NEAR(glm::length(q), 1.0f, 1e-5f);
        meanForward += q * Vec3(0, 0, 1);
    }
    // Uniform by volume: an eighth within half the radius.
    EXPECT_NEAR(static_cast<double>(inner) / draws, 0.125, 0.01);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(meanOn[axis] / draws, 0.0f, 0.02f);
        EXPECT_NEAR(meanForward[axis] / draws, 0.0f, 0.02f);
    }
}

}  // namespace

namespace {

// A point's axes come from the stream in one fixed order, whatever order a compiler evaluates
// constructor arguments in: builds by different compilers (the browser's, the desktop's) must
// draw the same points from one seed. Last axis first, the order the first recordings used.
TEST(Random, PointsDrawTheirAxesInOneOrderOnEveryCompiler) {
    for (uint32_t seed = 1; seed <= 50; ++seed) {
        RandomStream points(seed), axes(seed);
        const Vec3 p = points.InsideUnitSphere();
        Vec3 expected;
        do {
            expected.z = axes.Range(-1.0f, 1.0f);
            expected.y = axes.Range(-1.0f, 1.0f);
            expected.x = axes.Range(-1.0f, 1.0f);
        } while (expected.x * expected.x + expected.y * expected.y + expected.z * expected.z > 1.0f);
        EXPECT_EQ(p, expected) << "seed " << seed;

        const Vec2 c = points.InsideUnitCircle();
        Vec2 circle;
        do {
            circle.y = axes.Range(-1.0f, 1.0f);
            circle.x = axes.Range(-1.0f, 1.0f);
        } while (circle.x * circle.x + circle.y * circle.y > 1.0f);
        EXPECT_EQ(c, circle) << "seed " << seed;
    }
}

}  // namespace
