/*
 * Checks that a SplinePositioner keeps its object in place on a road that is rebuilt under it. The
 * mode decides what stays fixed, metres or fraction, and the other value is worked out again from
 * the new length. The road runs along +Z from the origin, so z reads as metres, and positions are
 * expected right after a call, without a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplinePositioner.h"

using namespace Engine;

namespace {

class SplinePositionerTest : public ::testing::Test {
protected:
    World world;
    SplineComputer* road = nullptr;
    SplinePositioner* wall = nullptr;
    void SetUp() override {
        road = world.CreateObject("Road")->AddComponent<SplineComputer>();
        road->SetPoints(std::vector<Vec3>{{0, 0, 0}, {0, 0, 100}});
        wall = world.CreateObject("Wall")->AddComponent<SplinePositioner>();
        wall->SetSpline(road);
    }
    Vec3 At() const { return wall->GetTransform().Position(); }
};

TEST_F(SplinePositionerTest, DistanceModeKeepsMetresWhenTheRoadChanges) {
    wall->SetDistance(40.0);
    EXPECT_EQ(wall->GetMode(), SplinePositioner::Mode::Distance);
    EXPECT_NEAR(At().z, 40.0f, 1e-4f);
    road->SetPoints(std::vector<Vec3>{{0, 0, 0}, {0, 0, 200}});
    EXPECT_NEAR(At().z, 40.0f, 1e-4f);
    // 40 m of the new 200 m; on the old road the same place was 0.4.
    EXPECT_NEAR(wall->GetPercent(), 0.2, 1e-9);
}

TEST_F(SplinePositionerTest, PercentModeKeepsTheFractionWhenTheRoadChanges) {
    wall->SetPercent(0.25);
    road->SetPoints(std::vector<Vec3>{{0, 0, 0}, {0, 0, 200}});
    EXPECT_NEAR(At().z, 50.0f, 1e-4f);
    EXPECT_NEAR(wall->GetDistance(), 50.0, 1e-6);
    // Switching the mode keeps the place.
    wall->SetMode(SplinePositioner::Mode::Distance);
    // 50 m stays 50 m. Had the fraction of 0.25 still been in force, the wall would now stand at z
    // = 100.
    road->SetPoints(std::vector<Vec3>{{0, 0, 0}, {0, 0, 400}});
    EXPECT_NEAR(At().z, 50.0f, 1e-4f);
}

TEST_F(SplinePositionerTest, OffsetsResultAndReattaching) {
    wall->motion.offset = {-1.0f, 2.0f};
    wall->SetDistance(10.0);
    EXPECT_NEAR(glm::length(At() - Vec3(-1, 2, 10)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(wall->Result().forward - Vec3(0, 0, 1)), 0.0f, 1e-5f);

    // While disabled it ignores rebuilds; enabling places it again.
    wall->SetEnabled(false);
    // x stays at 0 - 1 = -1 while disabled, and becomes 5 - 1 = 4 once enabling places the wall
    // again.
    road->SetPoints(std::vector<Vec3>{{5, 0, 0}, {5, 0, 100}});
    EXPECT_NEAR(At().x, -1.0f, 1e-4f);
    wall->SetEnabled(true);
    EXPECT_NEAR(At().x, 4.0f, 1e-4f);

    // A destroyed spline leaves the object where it was.
    world.Destroy(road->GetGameObject().GetTransform().GetGameObject().GetComponent<SplineComputer>());
    world.Frame(1.0f / 60.0f);
    EXPECT_EQ(wall->GetSpline(), nullptr);
    // With no spline there is nothing to place on, so the call must neither crash nor move the
    // wall. The road pointer must not be used from here on.
    wall->SetDistance(50.0);
    EXPECT_NEAR(At().x, 4.0f, 1e-4f);
}

}  // namespace
