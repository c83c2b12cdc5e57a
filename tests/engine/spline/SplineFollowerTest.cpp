/*
 * Drives a SplineFollower along a road inside a real World and checks where it stands and which
 * end events it fires. The fixture builds a straight 30 m road and a follower at its start, and
 * counts events through two connected callbacks. Tests then set speed, direction or mode, advance
 * the world by frames and compare position and counters. The counters are not reset within a test,
 * so later expectations are running totals. Placing calls such as SetPercent, SetDistance and
 * SetSpline must take effect at once, which is why some checks run no frame first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "SplineTestUtil.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/time/Time.h"

using namespace Engine;

namespace {

// Sixty of these make one second, so the expected distance is speed * frames / 60, give or take
// float rounding.
constexpr float Frame = 1.0f / 60.0f;

class SplineFollowerTest : public ::testing::Test {
protected:
    World world;
    SplineComputer* road = nullptr;
    SplineFollower* follower = nullptr;
    int ends = 0, beginnings = 0;
    // Starts outside the 0 to 1 range so that an event that never came cannot pass for a real
    // percent.
    double lastEndPercent = -1;

    // The road runs from the origin along +Z, so Z() reads directly as metres travelled: percent
    // 0.5 is z = 15. The callbacks are connected after SetSpline, so the counters cover only what
    // happens from the test body on.
    void SetUp() override {
        road = world.CreateObject("Road")->AddComponent<SplineComputer>();
        road->SetPoints(std::vector<Vec3>{{0, 0, 0}, {0, 0, 30}});
        follower = world.CreateObject("Ball")->AddComponent<SplineFollower>();
        follower->SetSpline(road, 0.0);
        follower->OnEndReached.Connect([this](double p) {
            ++ends;
            lastEndPercent = p;
        });
        follower->OnBeginningReached.Connect([this](double) { ++beginnings; });
    }
    float Z() const { return follower->GetTransform().Position().z; }
};

// 178 frames give 29.67 m, just short of the end, and 182 would give 30.33 m, so the follower must
// stop at 30 instead of overshooting. The margin of two frames on either side keeps rounding in
// the summed steps from deciding the result.
TEST_F(SplineFollowerTest, ReachesTheEndAfterLengthOverSpeedAndFiresOnce) {
    follower->followSpeed = 10.0f;  // 30 m at 10 m/s: 3 s, 180 frames
    world.RunFrames(178, Frame);
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(Z(), 10.0f * 178 * Frame, 1e-3f);
    world.RunFrames(4, Frame);
    EXPECT_EQ(ends, 1);
    EXPECT_DOUBLE_EQ(lastEndPercent, 1.0);
    EXPECT_NEAR(Z(), 30.0f, 1e-4f);
    world.RunFrames(120, Frame);
    EXPECT_EQ(ends, 1) << "standing at the end does not fire again";
    EXPECT_EQ(beginnings, 0);
}

// 30 m at 15 m/s takes 120 frames: after 110 there are 2.5 m left, after 130 the start has been
// passed. The opening SetPercent(1.0) must not count as reaching the end, or ends would not be 0
// below.
TEST_F(SplineFollowerTest, BackwardFollowerFiresOnBeginningReached) {
    follower->SetPercent(1.0);
    follower->direction = SplineDirection::Backward;
    follower->followSpeed = 15.0f;
    world.RunFrames(110, Frame);  // 2 s needed
    EXPECT_EQ(beginnings, 0);
    world.RunFrames(20, Frame);
    EXPECT_EQ(beginnings, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(Z(), 0.0f, 1e-5f);
    // Orientation keeps the road's forward while running backward.
    EXPECT_NEAR(glm::dot(follower->GetTransform().Forward(), Vec3(0, 0, 1)), 1.0f, 1e-5f);
}

// At 60 m/s a frame covers 1 m, so the end is reached after 30 of the 40 frames and the rest are
// spent standing there. Five frames back lead to about z = 25, and ten forward are enough to
// arrive a second time.
TEST_F(SplineFollowerTest, EndEventIsReArmedAfterMovingBackOffTheEnd) {
    follower->followSpeed = 60.0f;
    world.RunFrames(40, Frame);
    EXPECT_EQ(ends, 1);
    follower->direction = SplineDirection::Backward;
    world.RunFrames(5, Frame);
    EXPECT_LT(follower->GetPercent(), 1.0);
    follower->direction = SplineDirection::Forward;
    world.RunFrames(10, Frame);
    EXPECT_EQ(ends, 2);
}

// The second argument asks for events; without it a jump to either end stays silent. No frame runs
// here, so all counts come from the calls themselves.
TEST_F(SplineFollowerTest, SetPercentFiresOnlyWhenAsked) {
    follower->follow = false;
    follower->SetPercent(1.0);
    follower->SetPercent(0.0);
    EXPECT_EQ(ends + beginnings, 0);
    follower->SetPercent(1.0, true);
    EXPECT_EQ(ends, 1);
    // The follower already stands at 1.0, so even a call that asks for events has no arrival to
    // report.
    follower->SetPercent(1.0, true);
    EXPECT_EQ(ends, 1) << "already there";
    follower->SetDistance(0.0, true);
    EXPECT_EQ(beginnings, 1);
    follower->SetDistance(12.0);
    EXPECT_NEAR(Z(), 12.0f, 1e-4f) << "placed at once, without a frame";
    EXPECT_NEAR(follower->GetDistance(), 12.0, 1e-6);
}

// The speed is left above zero to show that the follow flag alone holds the follower in place. The
// offset is set after SetPercent, so it can only show up through the update that still runs in the
// frames: half of 30 m is z = 15, with x and y taken from the offset.
TEST_F(SplineFollowerTest, StoppedFollowerStaysAndKeepsApplyingOffsets) {
    follower->follow = false;
    follower->followSpeed = 10.0f;
    follower->SetPercent(0.5);
    follower->motion.offset = {1.5f, 0.25f};
    world.RunFrames(30, Frame);
    const Vec3 p = follower->GetTransform().Position();
    EXPECT_NEAR(glm::length(p - Vec3(1.5f, 0.25f, 15.0f)), 0.0f, 1e-4f);
    EXPECT_EQ(ends, 0);
}

TEST_F(SplineFollowerTest, ChangingSplineMidRunContinuesOnTheNewOne) {
    auto* side = world.CreateObject("Side")->AddComponent<SplineComputer>();
    // The side road starts at z = 10, so z is 10 plus the distance along it. Its segments are 10 m
    // and 20 m long, and the run from z = 12 to z = 24 crosses the point between them, so speed
    // must stay in metres where the spacing changes.
    side->SetPoints(std::vector<Vec3>{{5, 0, 10}, {5, 0, 20}, {5, 0, 40}});
    follower->followSpeed = 12.0f;
    world.RunFrames(60, Frame);  // 12 m
    ASSERT_NEAR(Z(), 12.0f, 1e-3f);
    // The place is projected onto the new road because a percent belongs to one spline: 12 m is
    // 0.4 of the old road, but z = 12 is only 2 m into the side road.
    const double onSide = side->Project(follower->GetTransform().Position()).percent;
    follower->SetSpline(side, onSide);
    EXPECT_EQ(follower->GetSpline(), side);
    EXPECT_NEAR(glm::length(follower->GetTransform().Position() - Vec3(5, 0, 12)), 0.0f, 1e-3f);
    EXPECT_EQ(ends, 0);
    world.RunFrames(60, Frame);  // 12 m more on the side road
    EXPECT_NEAR(follower->GetTransform().Position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(Z(), 24.0f, 1e-2f);
    // 90 frames are 18 m, and only 16 m are left from z = 24, so the follower is stopped at z =
    // 40.
    world.RunFrames(90, Frame);
    EXPECT_EQ(ends, 1) << "the end is the side road's";
    EXPECT_NEAR(Z(), 40.0f, 1e-4f);
    // Moving the old road no longer drags the follower.
    road->SetPoints(std::vector<Vec3>{{-50, 0, 0}, {-50, 0, 30}});
    EXPECT_NEAR(follower->GetTransform().Position().x, 5.0f, 1e-4f);
}

// The percent is kept, not the distance: 0.5 was 15 m on the old road and is 50 m on the new one.
// No frame runs, so the rebuild itself has to move the follower.
TEST_F(SplineFollowerTest, FollowsTheSplineWhenItRebuilds) {
    follower->follow = false;
    follower->SetPercent(0.5);
    road->SetPoints(std::vector<Vec3>{{10, 0, 0}, {10, 0, 100}});
    EXPECT_NEAR(glm::length(follower->GetTransform().Position() - Vec3(10, 0, 50)), 0.0f, 1e-3f);
}

// A follower standing still reuses the sample it stands on; a moving one looks up its table entry
// from the last one. Either way it must stand where the spline says, also after the spline's shape
// changed without the follower being told (a local spline's transform moved).
TEST_F(SplineFollowerTest, StandsWhereTheSplineSaysMovingStillOrAfterTheShapeMoved) {
    SplineComputer* curve = world.CreateObject("Curve")->AddComponent<SplineComputer>();
    // In local space the points move with the curve's own transform, so the shape can be shifted
    // below without another SetPoints call.
    curve->SetSpace(SplineComputer::Space::Local);
    curve->SetPoints(SplineTest::WindingRoad(8));
    follower->SetSpline(curve, 0.0);
    follower->followSpeed = 9.0f;
    // Compares the follower with a fresh Evaluate at its current percent. This shows that
    // transform and percent agree, not how far the follower has come, and it checks the forward
    // direction but not the roll around it.
    auto expectOnCurve = [&](const char* when) {
        SCOPED_TRACE(when);
        const SplineSample want = curve->Evaluate(follower->GetPercent());
        const Vec3 at = follower->GetTransform().Position();
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], want.position[i], 1e-4f) << "axis " << i;
        const Vec3 forward = follower->GetTransform().Forward();
        EXPECT_NEAR(glm::dot(forward, want.forward), 1.0f, 1e-4f);
    };
    for (int i = 0; i < 40; ++i) world.Frame(Frame);
    expectOnCurve("moving");
    follower->SetPercent(0.1);
    world.Frame(Frame);
    expectOnCurve("after a jump back");
    follower->follow = false;
    world.Frame(Frame);
    expectOnCurve("standing");
    curve->GetTransform().SetPosition({3, 1, 50});
    curve->GetTransform().SetRotation(QuatFromEuler({0, 40, 0}));
    world.Frame(Frame);
    expectOnCurve("standing on a moved spline");
    // Spline and percent are unchanged here, so a follower that skipped its work because its
    // sample is the same would stay at the pushed position.
    follower->GetTransform().SetPosition({100, 100, 100});  // something else moved it
    world.Frame(Frame);
    expectOnCurve("standing, after being pushed off");
    Transform& parent = world.CreateObject("Carrier")->GetTransform();
    follower->GetTransform().SetParent(&parent);
    // This frame settles the follower under its new parent, so that the next step tests the
    // parent's movement alone.
    world.Frame(Frame);
    parent.SetPosition({-7, 2, 13});
    parent.SetRotation(QuatFromEuler({0, -30, 0}));
    world.Frame(Frame);
    expectOnCurve("standing, after its parent moved");
    follower->motion.offset = Vec2(1.5f, 0.0f);
    world.Frame(Frame);
    const SplineSample s = curve->Evaluate(follower->GetPercent());
    EXPECT_NEAR(glm::length(follower->GetTransform().Position() - s.Offset(Vec2(1.5f, 0.0f))), 0.0f, 1e-4f)
        << "an offset set while standing still is applied";
}

// An offset is (right, up) in the frame of the sample, not in world axes: (2, 1) at (10, 0, 0) on
// a road along +X ends up at (10, 1, -2).
TEST_F(SplineFollowerTest, AppliesRotationAndOffsetsInTheSampleFrame) {
    road->SetPoints(std::vector<Vec3>{{0, 0, 0}, {20, 0, 0}});  // runs along +X
    follower->follow = false;
    follower->motion.offset = {2.0f, 1.0f};
    follower->SetPercent(0.5);
    Transform& t = follower->GetTransform();
    EXPECT_NEAR(glm::length(t.Forward() - Vec3(1, 0, 0)), 0.0f, 1e-5f);
    // Right of a road along +X is -Z.
    EXPECT_NEAR(glm::length(t.Position() - Vec3(10, 1, -2)), 0.0f, 1e-4f);

    // Changing the field moves nothing by itself; Rebuild applies it without a frame. Result()
    // keeps the sample's own rotation, so the angle between the two is exactly the 30 degree
    // offset.
    follower->motion.rotationOffset = {0, 30, 0};
    follower->Rebuild();
    EXPECT_NEAR(Angle(t.Rotation(), follower->Result().Rotation()), 30.0f, 1e-3f);

    follower->motion.applyRotation = false;
    // The identity rotation differs from the road's facing along +X, so a rotation written by the
    // follower would show in the exact comparison.
    t.SetRotation(Quat(1, 0, 0, 0));
    follower->SetPercent(0.25);
    EXPECT_EQ(t.Rotation(), Quat(1, 0, 0, 0)) << "position only";
    EXPECT_NEAR(t.Position().x, 5.0f, 1e-4f);
}

TEST_F(SplineFollowerTest, WrapModesLoopAndPingPong) {
    follower->followSpeed = 20.0f;
    follower->wrapMode = SplineFollower::WrapMode::Loop;
    world.RunFrames(120, Frame);  // 40 m on a 30 m road: one wrap, 10 m in
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(Z(), 10.0f, 1e-2f);

    // This jump fires nothing, so ends is still 1 when the ping-pong part starts and the turn at
    // the far end makes it 2.
    follower->SetPercent(0.0);
    follower->wrapMode = SplineFollower::WrapMode::PingPong;
    world.RunFrames(120, Frame);  // 30 m out, 10 m back
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(follower->direction, SplineDirection::Backward);
    EXPECT_NEAR(Z(), 20.0f, 1e-2f);
    world.RunFrames(90, Frame);  // 20 m to the start, 10 m out again
    // A single beginning in total also proves that the earlier loop wrap counted as an end only.
    EXPECT_EQ(beginnings, 1);
    EXPECT_EQ(follower->direction, SplineDirection::Forward);
    EXPECT_NEAR(Z(), 10.0f, 1e-2f);
}

TEST_F(SplineFollowerTest, FixedUpdateMethodMovesByFixedSteps) {
    follower->updateMethod = SplineFollower::UpdateMethod::FixedUpdate;
    follower->followSpeed = 5.0f;
    world.RunFrames(60, Frame);  // one second of fixed steps
    // The number of fixed steps in 60 frames depends on rounding, so the distance is checked
    // against the steps that ran. The lower bound of 49 keeps the test from passing with no steps
    // and no movement.
    const double steps = static_cast<double>(Time::FixedStepCount());
    EXPECT_NEAR(follower->GetDistance(), steps * Time::FixedDeltaTime() * 5.0, 1e-4);
    EXPECT_GE(steps, 49);
}

// Half a second at 10 m/s is 5 m. Time spent disabled must not be made up after enabling, or the
// distance would be 10 m.
TEST_F(SplineFollowerTest, DisabledFollowerDoesNotMove) {
    follower->followSpeed = 10.0f;
    follower->SetEnabled(false);
    world.RunFrames(30, Frame);
    EXPECT_EQ(follower->GetPercent(), 0.0);
    follower->SetEnabled(true);
    world.RunFrames(30, Frame);
    EXPECT_NEAR(follower->GetDistance(), 5.0, 1e-3);
}

}  // namespace
