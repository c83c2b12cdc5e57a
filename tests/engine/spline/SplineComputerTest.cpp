#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "SplineTestUtil.h"
#include "engine/core/World.h"
#include "engine/spline/SplineComputer.h"

using namespace Engine;

namespace {

class SplineComputerTest : public ::testing::Test {
protected:
    World world;
    SplineComputer* Make(const std::vector<Vec3>& pts, bool closed = false) {
        auto* s = world.CreateObject("Spline")->AddComponent<SplineComputer>();
        s->SetPoints(pts, closed);
        return s;
    }
};

// ---- length ---------------------------------------------------------------------------------------

struct StraightCase {
    const char* name;
    std::vector<Vec3> points;
};

TEST_F(SplineComputerTest, StraightLinesHaveTheirExactLengthAndUniformParametrisation) {
    const std::vector<StraightCase> cases = {
        {"two points", {{0, 0, 0}, {0, 0, 100}}},
        {"diagonal", {{1, 2, 3}, {31, -2, 43}}},
        {"evenly spaced", {{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}}},
        {"unevenly spaced", {{0, 0, 0}, {0, 0, 1}, {0, 0, 25}, {0, 0, 26}, {0, 0, 80}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SplineComputer* s = Make(c.points);
        const Vec3 a = c.points.front(), b = c.points.back();
        const double expected = glm::length(b - a);
        EXPECT_NEAR(s->Length(), expected, expected * 1e-6);
        // Percent is by distance: the point at p is p of the way along the segment.
        for (double p : {0.0, 0.1, 0.25, 0.5, 0.77, 1.0}) {
            const Vec3 got = s->EvaluatePosition(p);
            const Vec3 want = a + (b - a) * static_cast<float>(p);
            EXPECT_NEAR(glm::length(got - want), 0.0f, 1e-3f) << "p=" << p;
        }
    }
}

TEST_F(SplineComputerTest, CircleLengthIsCloseToTwoPiR) {
    // 64 points on a circle of radius 10. Two errors add up. The cubic pieces interpolate the circle
    // with an O(h^4) error, h = 2*pi/64: the curve strays about 2e-5 m from the circle and comes out
    // about 7e-6 short (halving the point count multiplies both by roughly ten). The arc-length table
    // sums chords of ~0.12 m whose relative shortfall is theta^2/24 ~ 6e-6 for theta ~ 0.012 rad.
    // A relative tolerance of 5e-5 (3 mm of 63 m) covers both several times over, yet fails for a
    // table of one chord per segment (4e-4 short) or a 16-point circle (3e-4 short).
    const float r = 10.0f;
    SplineComputer* s = Make(SplineTest::Circle(64, r), true);
    const double expected = 2.0 * 3.14159265358979323846 * r;
    EXPECT_NEAR(s->Length(), expected, expected * 5e-5);
    // Evenly spread by distance: the angle at percent p is 2*pi*p, and the radius holds.
    for (double p : {0.05, 0.3, 0.5, 0.61, 0.9}) {
        const Vec3 pos = s->EvaluatePosition(p);
        double angle = std::atan2(pos.z, pos.x);
        if (angle < 0) angle += 2.0 * 3.14159265358979323846;
        EXPECT_NEAR(angle, 2.0 * 3.14159265358979323846 * p, 2e-4) << "p=" << p;
        EXPECT_NEAR(glm::length(Vec2(pos.x, pos.z)), r, 1e-4f);
    }
    // Closed: the end meets the start.
    EXPECT_NEAR(glm::length(s->EvaluatePosition(1.0) - s->EvaluatePosition(0.0)), 0.0f, 1e-4f);
}

TEST_F(SplineComputerTest, EqualPercentStepsAreEqualDistancesOnACurvedRoad) {
    SplineComputer* s = Make(SplineTest::WindingRoad());
    const double length = s->Length();
    ASSERT_GT(length, 100.0);
    const int steps = 2000;
    const double expectedStep = length / steps;
    double sum = 0;
    Vec3 prev = s->EvaluatePosition(0.0);
    for (int k = 1; k <= steps; ++k) {
        const Vec3 p = s->EvaluatePosition(static_cast<double>(k) / steps);
        const double step = glm::length(p - prev);
        EXPECT_NEAR(step, expectedStep, expectedStep * 0.01) << "k=" << k;
        sum += step;
        prev = p;
    }
    EXPECT_NEAR(sum, length, length * 1e-4);
}

TEST_F(SplineComputerTest, PercentAndDistanceRoundTrip) {
    SplineComputer* s = Make(SplineTest::WindingRoad());
    const double length = s->Length();
    for (double p : {0.0, 0.013, 0.2, 0.5, 0.999, 1.0}) {
        EXPECT_NEAR(s->DistanceToPercent(s->PercentToDistance(p)), p, 1e-12);
    }
    for (double m : {0.0, 3.5, 47.0, length * 0.8, length}) {
        EXPECT_NEAR(s->PercentToDistance(s->DistanceToPercent(m)), m, 1e-9);
    }
    EXPECT_NEAR(s->CalculateLength(0.25, 0.75), length * 0.5, 1e-9);
    EXPECT_NEAR(s->CalculateLength(0.75, 0.25), -length * 0.5, 1e-9);
    EXPECT_DOUBLE_EQ(s->CalculateLength(), length);
    // Out-of-range values clamp instead of extrapolating.
    EXPECT_DOUBLE_EQ(s->DistanceToPercent(length * 3), 1.0);
    EXPECT_DOUBLE_EQ(s->DistanceToPercent(-5), 0.0);
}

// ---- travel ----------------------------------------------------------------------------------------

TEST_F(SplineComputerTest, TravelClampsOnOpenSplinesAndWrapsOnClosedOnes) {
    SplineComputer* open = Make({{0, 0, 0}, {0, 0, 100}});
    struct Case {
        double from, metres;
        SplineDirection dir;
        double expected;
    };
    const std::vector<Case> openCases = {
        {0.0, 25.0, SplineDirection::Forward, 0.25}, {0.5, 10.0, SplineDirection::Backward, 0.4},
        {0.9, 50.0, SplineDirection::Forward, 1.0},  {0.1, 50.0, SplineDirection::Backward, 0.0},
        {1.0, 1.0, SplineDirection::Forward, 1.0},   {0.5, -20.0, SplineDirection::Forward, 0.3},
    };
    for (const auto& c : openCases)
        EXPECT_NEAR(open->Travel(c.from, c.metres, c.dir), c.expected, 1e-6) << c.from << " " << c.metres;

    SplineComputer* ring = Make(SplineTest::Circle(32, 5.0f), true);
    const double len = ring->Length();
    EXPECT_NEAR(ring->Travel(0.9, len * 0.2), 0.1, 1e-9);
    EXPECT_NEAR(ring->Travel(0.1, len * 0.2, SplineDirection::Backward), 0.9, 1e-9);
}

// ---- projection ------------------------------------------------------------------------------------

TEST_F(SplineComputerTest, PointsOnTheCurveProjectToThemselves) {
    SplineComputer* s = Make(SplineTest::WindingRoad());
    for (int k = 0; k <= 50; ++k) {
        const double p = k / 50.0;
        const SplineSample on = s->Evaluate(p);
        const SplineSample proj = s->Project(on.position);
        EXPECT_NEAR(proj.percent, p, 1e-5) << "p=" << p;
        EXPECT_NEAR(glm::length(proj.position - on.position), 0.0f, 2e-3f);
    }
}

TEST_F(SplineComputerTest, OffsetPointsProjectToTheNearestPercent) {
    SplineComputer* s = Make(SplineTest::WindingRoad());
    for (double p : {0.05, 0.31, 0.5, 0.72, 0.95}) {
        const SplineSample on = s->Evaluate(p);
        for (Vec2 off : {Vec2(1.5f, 0), Vec2(-2.0f, 0.5f), Vec2(0, 3.0f)}) {
            const SplineSample proj = s->Project(on.Offset(off));
            EXPECT_NEAR(proj.percent, p, 1e-4) << "p=" << p << " off=" << off.x << "," << off.y;
        }
    }
    // Beyond the ends of an open spline the nearest points are the ends.
    SplineComputer* line = Make({{0, 0, 0}, {0, 0, 50}});
    EXPECT_DOUBLE_EQ(line->Project({0, 0, -10}).percent, 0.0);
    EXPECT_DOUBLE_EQ(line->Project({3, 0, 70}).percent, 1.0);
    EXPECT_NEAR(line->Project({4, 1, 20}).percent, 0.4, 1e-6);
}

// A long road that doubles back on itself in hairpins: stretches far apart along the road pass close
// by each other, so the nearest one is often not in the first part of the road that looks near.
// Projection passes over whole runs of the road by their boxes; what it finds must still be the
// nearest point of the whole curve.
TEST_F(SplineComputerTest, ProjectionFindsTheNearestStretchOfALongRoad) {
    std::vector<Vec3> pts;
    for (int leg = 0; leg < 6; ++leg) {
        const float x = 7.0f * static_cast<float>(leg);
        const bool up = leg % 2 == 0;
        for (int k = 0; k <= 4; ++k) {
            const float z = 50.0f * static_cast<float>(up ? k : 4 - k);
            pts.emplace_back(x + 1.5f * std::sin(0.9f * static_cast<float>(k)), 0.0f, z);
        }
    }
    SplineComputer* s = Make(pts);
    const double length = s->Length();
    ASSERT_GT(length, 1000.0);
    std::vector<Vec3> dense;
    for (double d = 0.0; d <= length; d += 0.1) dense.push_back(s->EvaluatePosition(d / length));
    for (int q = 0; q < 24; ++q) {
        const Vec3 at(-4.0f + 2.1f * static_cast<float>(q), 1.0f, 9.0f * static_cast<float>(q % 23));
        float nearest = std::numeric_limits<float>::infinity();
        for (const Vec3& p : dense) nearest = std::min(nearest, glm::length(p - at));
        const SplineSample found = s->Project(at);
        EXPECT_LE(glm::length(found.position - at), nearest + 1e-3f) << "query " << q;
        EXPECT_LT(glm::length(found.position - s->EvaluatePosition(found.percent)), 5e-3f) << "query " << q;
    }
}

// ---- frames ----------------------------------------------------------------------------------------

TEST_F(SplineComputerTest, FramesFollowTheRoadWithoutRoll) {
    SplineComputer* flat = Make({{0, 0, 0}, {10, 0, 30}, {-5, 0, 60}, {0, 0, 90}});
    for (double p : {0.0, 0.2, 0.5, 0.8, 1.0}) {
        const SplineSample s = flat->Evaluate(p);
        EXPECT_NEAR(glm::length(s.forward), 1.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(s.up, Vec3(0, 1, 0)), 1.0f, 1e-5f) << "flat road, no roll";
        EXPECT_NEAR(glm::dot(s.forward, s.up), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(s.right - glm::cross(s.up, s.forward)), 0.0f, 1e-5f);
        // The forward is the direction of travel.
        const Vec3 ahead =
            flat->EvaluatePosition(std::min(1.0, p + 1e-3)) - flat->EvaluatePosition(std::max(0.0, p - 1e-3));
        EXPECT_GT(glm::dot(glm::normalize(ahead), s.forward), 0.999f);
    }
    SplineComputer* straight = Make({{0, 0, 0}, {0, 0, 10}});
    const SplineSample s = straight->Evaluate(0.5);
    EXPECT_NEAR(glm::length(s.right - Vec3(1, 0, 0)), 0.0f, 1e-6f) << "right is +X along +Z";
    // A climbing road tilts its up back, still perpendicular to the direction.
    SplineComputer* ramp = Make({{0, 0, 0}, {0, 10, 10}});
    const SplineSample r = ramp->Evaluate(0.5);
    EXPECT_NEAR(glm::length(r.up - glm::normalize(Vec3(0, 1, -1))), 0.0f, 1e-5f);
}

TEST_F(SplineComputerTest, ExplicitUpTwistAndSizeAreBlended) {
    SplineComputer* s = Make({});
    std::vector<SplinePoint> pts(2);
    pts[0].position = {0, 0, 0};
    pts[1].position = {0, 0, 10};
    pts[0].normal = pts[1].normal = {1, 1, 0};  // a banked road
    pts[0].size = 2.0f;
    pts[1].size = 6.0f;
    s->SetPoints(pts);
    SplineSample m = s->Evaluate(0.5);
    EXPECT_NEAR(glm::length(m.up - glm::normalize(Vec3(1, 1, 0))), 0.0f, 1e-5f);
    EXPECT_NEAR(m.size, 4.0f, 1e-4f);

    pts[0].normal = pts[1].normal = Vec3(0.0f);
    pts[0].twist = pts[1].twist = 90.0f;
    s->SetPoints(pts);
    m = s->Evaluate(0.5);
    EXPECT_NEAR(std::fabs(glm::dot(m.up, Vec3(1, 0, 0))), 1.0f, 1e-5f) << "a quarter roll turns up sideways";
    EXPECT_NEAR(glm::dot(m.up, m.forward), 0.0f, 1e-5f);
}

// ---- rebuilding, space, samples, degenerate input ---------------------------------------------------

TEST_F(SplineComputerTest, RebuildsAtOnceAndRaisesRebuilt) {
    SplineComputer* s = Make({{0, 0, 0}, {0, 0, 10}});
    int rebuilt = 0;
    auto c = s->Rebuilt.Connect([&] { ++rebuilt; });
    s->SetPoints(std::vector<Vec3>{{0, 0, 0}, {0, 0, 40}});
    EXPECT_EQ(rebuilt, 1);
    EXPECT_NEAR(s->Length(), 40.0, 1e-4) << "no frame needed for the new table";
    s->Rebuild();
    EXPECT_EQ(rebuilt, 2);
    EXPECT_EQ(s->GetPointCount(), 2);
}

TEST_F(SplineComputerTest, LocalSplinesFollowTheirTransform) {
    SplineComputer* s = Make({});
    s->SetSpace(SplineComputer::Space::Local);
    s->SetPoints(std::vector<Vec3>{{0, 0, 0}, {0, 0, 10}});
    int rebuilt = 0;
    auto c = s->Rebuilt.Connect([&] { ++rebuilt; });
    s->GetTransform().SetPosition({5, 0, 100});
    s->GetTransform().SetRotation(QuatFromEuler({0, 90, 0}));  // +Z turns to +X
    const Vec3 end = s->EvaluatePosition(1.0);
    EXPECT_NEAR(glm::length(end - Vec3(15, 0, 100)), 0.0f, 1e-4f);
    EXPECT_EQ(rebuilt, 1) << "the move is picked up by the next query";
    EXPECT_NEAR(glm::length(s->GetPointPosition(1) - Vec3(15, 0, 100)), 0.0f, 1e-4f);
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(rebuilt, 1) << "no change, no rebuild";
}

// A projection kept by a caller is reused only while the revision stands still: every change of
// the curve's world shape must move it, and nothing else may.
TEST_F(SplineComputerTest, RevisionMovesExactlyWhenTheShapeChanges) {
    SplineComputer* s = Make({{0, 0, 0}, {0, 0, 10}});
    SplineComputer* other = Make({{0, 0, 0}, {0, 0, 10}});
    EXPECT_NE(s->Revision(), other->Revision()) << "two splines never share a revision";
    uint64_t last = s->Revision();
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(s->Revision(), last) << "a frame with no change keeps it";
    EXPECT_EQ(s->Revision(), last) << "asking again keeps it";
    s->GetTransform().SetPosition({3, 0, 0});
    EXPECT_EQ(s->Revision(), last) << "a world spline ignores its transform";

    struct Change {
        const char* name;
        void (*apply)(SplineComputer&);
    };
    const Change changes[] = {
        {"new points", [](SplineComputer& c) { c.SetPoints(std::vector<Vec3>{{0, 0, 0}, {4, 0, 10}}); }},
        {"closed", [](SplineComputer& c) { c.SetClosed(true); }},
        {"spacing", [](SplineComputer& c) { c.SetSampleSpacing(0.5f); }},
        {"local space", [](SplineComputer& c) { c.SetSpace(SplineComputer::Space::Local); }},
        {"a local spline moved", [](SplineComputer& c) { c.GetTransform().SetPosition({9, 0, 0}); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply(*s);
        EXPECT_NE(s->Revision(), last);
        last = s->Revision();
    }
}

TEST_F(SplineComputerTest, SamplesAreEvenlySpreadWithBothEnds) {
    SplineComputer* s = Make(SplineTest::WindingRoad());
    const auto samples = s->GetSamples(2.0f);
    const double length = s->Length();
    ASSERT_EQ(samples.size(), static_cast<size_t>(std::ceil(length / 2.0)) + 1);
    EXPECT_DOUBLE_EQ(samples.front().percent, 0.0);
    EXPECT_DOUBLE_EQ(samples.back().percent, 1.0);
    const double step = length / static_cast<double>(samples.size() - 1);
    EXPECT_LE(step, 2.0);
    for (size_t i = 1; i < samples.size(); ++i)
        EXPECT_NEAR(glm::length(samples[i].position - samples[i - 1].position), step, step * 0.01);
    EXPECT_TRUE(s->GetSamples(0.0f).empty());
}

TEST_F(SplineComputerTest, DegenerateSplinesAnswerSafely) {
    SplineComputer* none = Make({});
    EXPECT_EQ(none->Length(), 0.0);
    EXPECT_EQ(none->Project({1, 2, 3}).percent, 0.0);
    EXPECT_TRUE(none->GetSamples(1.0f).empty());

    SplineComputer* one = Make({{3, 4, 5}});
    EXPECT_EQ(one->Length(), 0.0);
    EXPECT_EQ(one->EvaluatePosition(0.7), Vec3(3, 4, 5));
    EXPECT_EQ(one->Travel(0.3, 10.0), 0.3);

    // Repeated points must not poison the curve with NaNs.
    SplineComputer* dup = Make({{0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {0, 0, 20}});
    EXPECT_NEAR(dup->Length(), 20.0, 1e-3);
    for (double p : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        const SplineSample smp = dup->Evaluate(p);
        EXPECT_TRUE(std::isfinite(smp.position.z) && std::isfinite(smp.forward.z) && std::isfinite(smp.up.y));
        EXPECT_NEAR(smp.position.z, 20.0 * p, 1e-2);
    }
    EXPECT_EQ(none->EvaluatePosition(std::nan("")), Vec3(0.0f));
}

}  // namespace

// ---- repeated queries -------------------------------------------------------------------------------

namespace {

void ExpectSameSample(const SplineSample& got, const SplineSample& want) {
    EXPECT_EQ(got.percent, want.percent);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(got.position[i], want.position[i]) << "axis " << i;
        EXPECT_EQ(got.forward[i], want.forward[i]) << "axis " << i;
        EXPECT_EQ(got.up[i], want.up[i]) << "axis " << i;
        EXPECT_EQ(got.right[i], want.right[i]) << "axis " << i;
    }
    EXPECT_EQ(got.size, want.size);
}

}  // namespace

// A follower keeps where its last look-up landed in the table and starts the next one there: the
// answer must be the one the full search gives, however far and whichever way the percent went.
TEST_F(SplineComputerTest, AHintedLookUpAnswersAsTheFullSearchDoes) {
    SplineComputer* s = Make(SplineTest::WindingRoad(12));
    std::vector<double> percents;
    for (double p = 0.0; p < 0.3; p += 0.0007) percents.push_back(p);  // small steps forward
    for (const double p : {0.9, 0.2, 0.2, 1.0, 1.5, -0.5, 0.0, std::numeric_limits<double>::quiet_NaN(), 0.61})
        percents.push_back(p);  // jumps either way, the ends, beyond them and nonsense
    for (double p = 0.61; p > 0.55; p -= 0.0011) percents.push_back(p);  // small steps back
    size_t hint = 0;
    for (const double p : percents) {
        SCOPED_TRACE(p);
        ExpectSameSample(s->Evaluate(p, hint), s->Evaluate(p));
    }
    size_t wild = 1u << 30;  // a hint from some other table
    ExpectSameSample(s->Evaluate(0.4, wild), s->Evaluate(0.4));
}

// Projections skip what is clearly farther than the best so far and start where the last one
// ended; neither may change the answer. Points around a long road are projected in order on one
// spline and each on a spline of its own, and checked against the nearest of a dense sampling.
TEST_F(SplineComputerTest, AProjectionDoesNotDependOnWhatWasProjectedBefore) {
    const std::vector<Vec3> points = SplineTest::WindingRoad(30, 15.0f);
    SplineComputer* s = Make(points);
    const std::vector<SplineSample> dense = s->GetSamples(0.05f);
    std::vector<Vec3> asked;
    for (float z = -5.0f; z < 450.0f; z += 5.3f)
        for (const float x : {-12.0f, -2.5f, 0.0f, 0.7f, 6.0f})
            for (const float y : {0.0f, 0.6f, 4.0f}) asked.emplace_back(x, y, z);
    // Then the same points in another order: far apart one after the other.
    for (size_t i = 0; i < asked.size(); i += 7) asked.push_back(asked[asked.size() - 1 - i]);
    for (const Vec3& p : asked) {
        SCOPED_TRACE(::testing::Message() << p.x << " " << p.y << " " << p.z);
        const SplineSample got = s->Project(p);
        ExpectSameSample(got, Make(points)->Project(p));
        float nearest = std::numeric_limits<float>::infinity();
        for (const SplineSample& d : dense) nearest = std::min(nearest, glm::length(d.position - p));
        EXPECT_LE(glm::length(got.position - p), nearest + 1e-3f);
    }
}
