// The road's forks and merges: which ball a branch takes (the half of the road and the metre window),
// what a taken branch does to the ball (no jump, speed, bounds, bonus readiness, the analytics event,
// the steering's two events), and how several branches chain in one frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/spline/SplineComputer.h"
#include "game/analytics/EventKeys.h"
#include "game/core/GameState.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/level/RoadManager.h"
#include "tests/game/player/PlayerTestRig.h"

namespace {

using Engine::Vec3;
using Game::RoadManager;
using Game::RoadTransition;
using VantorCore::GameState;

// A 200 m main road along +z, a side road beside its left half from 50 m to 150 m (its centre 2 m
// left of the main road's), and a third road beside that for chained branches.
class RoadManagerTest : public PlayerTests::PlayerRig {
protected:
    // The rig's SetUp has to run first, because the splines are created in its world. The road
    // manager comes after the player, so the ball's steering already exists when the manager is
    // added.
    void SetUp() override {
        PlayerRig::SetUp();
        side = MakeSpline("Side", {Vec3(-2, 0, 50), Vec3(-2, 0, 150)});
        third = MakeSpline("Third", {Vec3(-2, 0, 40), Vec3(-2, 0, 160)});
        CreatePlayer();
        roads = world->CreateObject("Roads")->AddComponent<RoadManager>();
        subs += roads->OnRoadTransitionStarted.Connect([this] { ++started; });
        subs += roads->OnRoadTransitionEnded.Connect([this](Vec3 p) { ended.push_back(p); });
        // Branches are taken in play, so the tests start in that state and the one about waiting
        // switches away from it itself.
        state->ChangeGameState(GameState::InGame);
    }
    void TearDown() override {
        // The connections go before the rig's own teardown, since their handlers write into this
        // fixture and the manager lives in the rig's world.
        subs.Clear();
        PlayerRig::TearDown();
    }

    Engine::SplineComputer* MakeSpline(const std::string& name, const std::vector<Vec3>& points) {
        auto* s = world->CreateObject(name)->AddComponent<Engine::SplineComputer>();
        s->SetPoints(points);
        return s;
    }

    // Builds a branch whose start is given in metres along the spline it leaves, stored as a
    // fraction of that spline: 50 m on the 200 m main road becomes 0.25, and 90 m on the 100 m
    // side road becomes 0.9. The caller still has to choose the half through left or center.
    static RoadTransition Branch(Engine::SplineComputer* from, Engine::SplineComputer* to, double beginMetres,
                                 float window, bool toSide) {
        RoadTransition t;
        t.fromComputer = from;
        t.toComputer = to;
        t.transitionBeginPercent = from->DistanceToPercent(beginMetres);
        t.transitionDistanceByMeter = window;
        t.toSideRoad = toSide;
        t.fromXBound = 3.4f;
        // The side road is narrower, 1.2 m to either side against 3.4 m on the main road, so a
        // change of road is visible in the steering bounds.
        t.toXBound = toSide ? 1.2f : 3.4f;
        return t;
    }

    // The ball `metres` along the spline the holder is on, `x` to the side.
    void PlaceBall(double metres, float x) {
        // The position has two parts: the holder moves along its spline and the ball is offset
        // sideways inside the holder. The same local x is therefore a different world place on
        // each road; local -2.3 on the main road is local -0.3 on the side road, whose centre is
        // at -2.
        holderFollower->SetDistance(metres);
        player->GetTransform().SetLocalPosition(Vec3(x, 0, 0));
    }

    Game::HorizontalSwerveInputController* BallController() const { return player->PlayerController(); }
    // The camera target has a controller of the same type as the ball's, with its own bound, so
    // both are checked after a change of road.
    Game::HorizontalSwerveInputController* CameraController() const {
        return player->CameraTarget()->GetGameObject().GetComponent<Game::HorizontalSwerveInputController>();
    }

    Engine::SplineComputer* side = nullptr;
    Engine::SplineComputer* third = nullptr;
    RoadManager* roads = nullptr;
    int started = 0;
    std::vector<Vec3> ended;
    Engine::Subscriptions subs;
};

// ---- which ball a branch takes -------------------------------------------------------------------

struct TakeCase {
    // Becomes part of the test's name, so it must be unique in the table and hold only characters
    // that GoogleTest accepts there, without spaces.
    const char* name;
    bool left;
    // Overrides the half: the row with both left and center set is taken at x 2.5, on the right.
    bool center;
    float x;        // the ball's local x
    double metres;  // the ball along the main road; the window is 50 m to 55 m
    bool taken;
};

class BranchRule : public RoadManagerTest, public ::testing::WithParamInterface<TakeCase> {};

TEST_P(BranchRule, TakesTheBranchOnlyOnItsHalfInsideTheWindow) {
    const TakeCase& c = GetParam();
    RoadTransition t = Branch(road, side, 50.0, 5.0f, true);
    t.left = c.left;
    t.center = c.center;
    // The rule on its own...
    const double p = road->DistanceToPercent(c.metres);
    // The distance test compares lengths from the start of the main road. At 52 m the ball is 2 m
    // past the begin point and inside the 5 m window; at 49.9 m it has not reached it, and at 55.2
    // m it is 5.2 m past and too late.
    const bool ruled =
        t.SideTestPasses(c.x) && t.DistanceTestPasses(p, road->CalculateLength(0, p),
                                                      road->CalculateLength(0, t.transitionBeginPercent));
    EXPECT_EQ(ruled, c.taken);
    // ...and as the manager applies it in play.
    roads->roadTransitions.push_back(t);
    PlaceBall(c.metres, c.x);
    world->Frame(PlayerTests::Frame);
    EXPECT_EQ(holderFollower->GetSpline() == side, c.taken);
    EXPECT_EQ(started, c.taken ? 1 : 0);
    EXPECT_EQ(roads->CurrentComputer(), c.taken ? side : road);
}

// The rows pin down the edges. A ball at exactly x 0 belongs to neither half, so left and right
// branches both refuse it and a centre branch takes it. The begin point itself counts as inside
// the window.
INSTANTIATE_TEST_SUITE_P(
    Table, BranchRule,
    ::testing::Values(TakeCase{"LeftFromTheLeftHalf", true, false, -0.3f, 52, true},
                      TakeCase{"LeftFromTheRightHalfIsNotTaken", true, false, 0.3f, 52, false},
                      TakeCase{"LeftFromTheCentreLineIsNotTaken", true, false, 0.0f, 52, false},
                      TakeCase{"RightFromTheRightHalf", false, false, 0.3f, 52, true},
                      TakeCase{"RightFromTheLeftHalfIsNotTaken", false, false, -0.3f, 52, false},
                      TakeCase{"RightFromTheCentreLineIsNotTaken", false, false, 0.0f, 52, false},
                      TakeCase{"CentreFromTheCentreLine", false, true, 0.0f, 52, true},
                      TakeCase{"CentreFromAnywhere", true, true, 2.5f, 52, true},
                      TakeCase{"ExactlyAtTheBeginPoint", true, false, -1.0f, 50, true},
                      TakeCase{"JustBeforeTheBeginPoint", true, false, -1.0f, 49.9, false},
                      TakeCase{"AtTheWindowsLastMetre", true, false, -1.0f, 54.9, true},
                      TakeCase{"PastTheWindowIsMissed", true, false, -1.0f, 55.2, false}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(RoadManagerTest, ABranchIsTakenOnceAndOnlyInPlay) {
    RoadTransition t = Branch(road, side, 50.0, 5.0f, true);
    t.left = true;
    roads->roadTransitions.push_back(t);
    state->ChangeGameState(GameState::Init);
    PlaceBall(52, -0.3f);
    world->Frame(PlayerTests::Frame);
    EXPECT_EQ(holderFollower->GetSpline(), road) << "branches wait for the run";
    state->ChangeGameState(GameState::InGame);
    // Placed again after the frame in Init, so the ball is inside the window whatever that frame
    // did to it.
    PlaceBall(52, -0.3f);
    world->RunFrames(5, PlayerTests::Frame);
    EXPECT_EQ(holderFollower->GetSpline(), side);
    EXPECT_EQ(started, 1) << "once on the side road the branch no longer starts from the ball's spline";
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(RoadManagerTest, BranchesOfAHiddenRoadAreSkippedAndNoListTakesNothing) {
    RoadTransition t = Branch(road, side, 50.0, 5.0f, true);
    // A centre branch with the ball at 52 m passes both the half and the distance test, which
    // leaves the hidden road as the reason it is skipped.
    t.center = true;
    roads->roadTransitions.push_back(t);
    side->GetGameObject().SetActive(false);
    PlaceBall(52, -0.3f);
    world->Frame(PlayerTests::Frame);
    EXPECT_TRUE(roads->TransitionsEnabled());
    EXPECT_EQ(holderFollower->GetSpline(), road);
    // Showing the road again is enough for the very next frame to take the branch, so the active
    // state is looked at during play and not just once at the start.
    side->GetGameObject().SetActive(true);
    world->Frame(PlayerTests::Frame);
    EXPECT_EQ(holderFollower->GetSpline(), side);

    // A manager without any branches reports its transitions as disabled and has no current
    // spline, even after a frame in play.
    auto* empty = world->CreateObject("NoRoads")->AddComponent<RoadManager>();
    world->Frame(PlayerTests::Frame);
    EXPECT_FALSE(empty->TransitionsEnabled());
    EXPECT_EQ(empty->CurrentComputer(), nullptr);
}

// ---- what a taken branch does ----------------------------------------------------------------------

TEST_F(RoadManagerTest, OntoTheSideRoadAndBackWithoutAJump) {
    // The way back starts at 90 m of the 100 m side road. Its 12 m window reaches past the end, so
    // it covers the whole last stretch.
    RoadTransition out = Branch(road, side, 50.0, 5.0f, true);
    out.left = true;
    RoadTransition back = Branch(side, road, 90.0, 12.0f, false);
    back.center = true;
    roads->roadTransitions = {out, back};

    PlaceBall(52, -2.3f);
    // World positions are compared, because the local ones must change when the ball stays in
    // place: x goes from -2.3 to -0.3, and the distance from 52 m to 2 m, as the side road begins
    // at 50 m.
    const Vec3 before = player->GetTransform().Position();
    const Vec3 cameraBefore = player->CameraTarget()->Position();
    world->Frame(PlayerTests::Frame);
    ASSERT_EQ(holderFollower->GetSpline(), side);
    EXPECT_LT(glm::distance(player->GetTransform().Position(), before), 1e-3f);
    EXPECT_LT(glm::distance(player->CameraTarget()->Position(), cameraBefore), 1e-3f);
    EXPECT_NEAR(player->GetTransform().LocalPosition().x, -0.3f, 1e-3f);
    EXPECT_NEAR(holderFollower->GetDistance(), 2.0, 1e-2) << "the nearest place on the side road";
    EXPECT_FALSE(player->ReadyForBonus());
    EXPECT_FLOAT_EQ(player->GetSpeed(), 24.0f) << "the side road's speed";
    EXPECT_FLOAT_EQ(BallController()->XBound(), 1.2f);
    EXPECT_FLOAT_EQ(CameraController()->XBound(), 1.0f) << "a bound within 1.25 leaves the camera's alone";
    EXPECT_EQ(publisher.Count(Game::GenericEventKeys::SideRoadEnter), 1);
    ASSERT_EQ(ended.size(), 1u);
    // The end event passes the local position on the new road, not the world position.
    EXPECT_LT(glm::distance(ended[0], player->GetTransform().LocalPosition()), 1e-6f);

    // Back onto the main road from the side road's last metres.
    PlaceBall(95, 0.4f);
    // On the side road, 95 m along and 0.4 m right is world z 145 and x -1.6. The main road runs
    // along x 0 from z 0, so these are also the local x and the distance expected after the
    // change.
    const Vec3 beforeBack = player->GetTransform().Position();
    world->Frame(PlayerTests::Frame);
    ASSERT_EQ(holderFollower->GetSpline(), road);
    EXPECT_LT(glm::distance(player->GetTransform().Position(), beforeBack), 1e-3f);
    EXPECT_NEAR(player->GetTransform().LocalPosition().x, -1.6f, 1e-3f);
    EXPECT_NEAR(holderFollower->GetDistance(), 145.0, 1e-2);
    EXPECT_TRUE(player->ReadyForBonus());
    EXPECT_FLOAT_EQ(player->GetSpeed(), 16.0f) << "the main road's speed";
    EXPECT_FLOAT_EQ(BallController()->XBound(), 3.4f);
    EXPECT_FLOAT_EQ(CameraController()->XBound(), 1.25f) << "a wider road caps the camera at 1.25";
    EXPECT_EQ(publisher.Count(Game::GenericEventKeys::SideRoadEnter), 1)
        << "only entering a side road counts";
    EXPECT_EQ(started, 2);
}

TEST_F(RoadManagerTest, ABallOutsideTheNewRoadArrivesOnItsBound) {
    RoadTransition t = Branch(road, side, 50.0, 5.0f, true);
    t.center = true;
    // Replaces the 1.2 that Branch sets, so arriving at 1.5 shows that the bound comes from the
    // branch itself.
    t.toXBound = 1.5f;
    roads->roadTransitions.push_back(t);
    PlaceBall(52, 3.0f);  // 5 m right of the side road's centre line
    world->Frame(PlayerTests::Frame);
    ASSERT_EQ(holderFollower->GetSpline(), side);
    EXPECT_NEAR(player->GetTransform().LocalPosition().x, 1.5f, 1e-4f);
    // The camera target is held within a fixed bound of its own, separate from the ball's 1.5.
    EXPECT_LE(std::abs(player->CameraTarget()->LocalPosition().x), RoadManager::CameraTargetBound);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NEAR(ended[0].x, 1.5f, 1e-4f) << "the steering continues from where the ball arrived";
}

TEST_F(RoadManagerTest, TheSteeringIsOffWhileTheBallChangesRoad) {
    RoadTransition t = Branch(road, side, 50.0, 5.0f, true);
    t.left = true;
    roads->roadTransitions.push_back(t);
    // The controller finds the road manager when it sets up; one made after the ball's controller
    // existed is picked up by a controller enabled again.
    BallController()->SetEnabled(false);
    BallController()->SetEnabled(true);
    bool disabledDuring = false;
    // The flag has to be read inside the start event, since it is back to false by the end of the
    // frame. The handler refers to a local of this test, so no change of road may run after the
    // body ends; TearDown drops the connection.
    subs +=
        roads->OnRoadTransitionStarted.Connect([&] { disabledDuring = BallController()->DisableInput(); });
    PlaceBall(52, -1.0f);
    world->Frame(PlayerTests::Frame);
    EXPECT_TRUE(disabledDuring);
    EXPECT_FALSE(BallController()->DisableInput()) << "the end of the change gives the steering back";
}

// ---- several branches in one frame ----------------------------------------------------------------

TEST_F(RoadManagerTest, ABranchFromTheRoadJustTakenIsTakenInTheSameFrame) {
    RoadTransition first = Branch(road, side, 50.0, 5.0f, true);
    first.left = true;
    // Starting at 0 with a 1000 m window, this branch covers the whole 100 m side road, and center
    // accepts any x. Whether it is taken then depends just on the spline the ball is on when the
    // manager reaches it.
    RoadTransition second = Branch(side, third, 0.0, 1000.0f, true);
    second.center = true;
    // The manager walks the list in order. The first entry moves the ball to the side road, so the
    // second one already matches when its turn comes in the same pass.
    roads->roadTransitions = {first, second};
    PlaceBall(52, -2.2f);
    world->Frame(PlayerTests::Frame);
    EXPECT_EQ(holderFollower->GetSpline(), third);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(roads->CurrentComputer(), third);
}

TEST_F(RoadManagerTest, InListOrderALaterBranchWaitsForTheNextFrame) {
    RoadTransition first = Branch(road, side, 50.0, 5.0f, true);
    first.left = true;
    RoadTransition second = Branch(side, third, 0.0, 1000.0f, true);
    second.center = true;
    // The reverse order: the branch off the side road is looked at while the ball is still on the
    // main road, and the list is not walked again after the other branch is taken. The wide window
    // still holds the ball one frame later.
    roads->roadTransitions = {second, first};
    PlaceBall(52, -2.2f);
    world->Frame(PlayerTests::Frame);
    EXPECT_EQ(holderFollower->GetSpline(), side);
    EXPECT_EQ(started, 1);
    world->Frame(PlayerTests::Frame);
    EXPECT_EQ(holderFollower->GetSpline(), third);
    EXPECT_EQ(started, 2);
}

}  // namespace
