/*
 * Drives a swipe controller and two swerve controllers with scripted fingers through a real input
 * manager and checks the state they are left in. Each test makes the manager, adds the controller
 * and runs one frame before it queues touches. The swipe tests read the classification once the
 * whole script has run, while the swerve tests stop between samples to check each step.
 */
#include "InputTestSupport.h"
#include "engine/spline/SplineFollower.h"
#include "game/input/HorizontalRotateSwerveInputController.h"
#include "game/input/HorizontalSwerveController.h"
#include "game/input/SwipeInputController.h"

namespace InputTests {
namespace {

using Game::SwipeType;

class OtherControllers : public InputFixture {};

struct SwipeCase {
    const char* name;
    Vec2 travel;
    int frames;  // from press to release, at 60 frames a second
    // Only Right needs a preparing swipe; a new controller already reads Left.
    SwipeType before;
    SwipeType expected;
};

class SwipeTable : public InputFixture, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(SwipeTable, QuickStraightSwipesAreClassified) {
    const SwipeCase& c = GetParam();
    MakeInputManager();
    auto* swipe = world->CreateObject("Swipe")->AddComponent<Game::SwipeInputController>();
    world->Frame(Frame);
    // Set the starting classification with a quick swipe the other way first, where asked.
    if (c.before == SwipeType::Right) {
        synth->Press(Vec2(300, 800), 0, 0);
        synth->Release(Vec2(400, 800), 0, 1);
        RunScript();
        ASSERT_EQ(swipe->Swipe(), SwipeType::Right);
    }
    synth->Press(Vec2(500, 800), 0, 0);
    // At 60 frames a second, 3 frames last 0.05 s and count as a swipe, while 12 last about 0.2 s
    // and leave the earlier value.
    synth->Release(Vec2(500, 800) + c.travel, 0, c.frames);
    RunScript();
    EXPECT_EQ(swipe->Swipe(), c.expected);
    EXPECT_FALSE(swipe->TouchStarted());
}

// The starting value differs from the direction under test, so a swipe that was ignored cannot
// pass for a classified one. Equal travel in x and y matches no direction and keeps the old value.
INSTANTIATE_TEST_SUITE_P(
    Table, SwipeTable,
    ::testing::Values(
        SwipeCase{"UpWithinFiftyMilliseconds", Vec2(0, 100), 3, SwipeType::Right, SwipeType::Up},
        SwipeCase{"UpOverTwoTenthsIsIgnored", Vec2(0, 100), 12, SwipeType::Right, SwipeType::Right},
        SwipeCase{"Down", Vec2(0, -100), 3, SwipeType::Right, SwipeType::Down},
        SwipeCase{"Left", Vec2(-100, 0), 3, SwipeType::Right, SwipeType::Left},
        SwipeCase{"RightFromLeft", Vec2(100, 0), 3, SwipeType::Left, SwipeType::Right},
        SwipeCase{"DiagonalKeepsTheOldValue", Vec2(100, 100), 3, SwipeType::Right, SwipeType::Right}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(OtherControllers, DisabledSwipeControllerIgnoresTouches) {
    MakeInputManager();
    auto* swipe = world->CreateObject("Swipe")->AddComponent<Game::SwipeInputController>();
    world->Frame(Frame);
    swipe->SetDisableInput(true);
    synth->Press(Vec2(500, 800), 0, 0);
    synth->Release(Vec2(500, 900), 0, 2);
    RunScript();
    // Left is the value it began with; an accepted upward swipe would read Up.
    EXPECT_EQ(swipe->Swipe(), SwipeType::Left);
    EXPECT_FALSE(swipe->TouchStarted());
}

TEST_F(OtherControllers, RotateSwerveTurnsBetweenItsAngles) {
    MakeInputManager();
    auto* target = world->CreateObject("CameraPivot");
    auto* c = world->CreateObject("Rotate")->AddComponent<Game::HorizontalRotateSwerveInputController>();
    c->targetTransform = &target->GetTransform();
    c->leftYAngle = 0.0f;
    c->rightYAngle = 40.0f;
    c->swerveSpeed = 50.0f;  // degrees per pixel per second of physics step
    c->minSwerveDistance = 2.0f;
    world->Frame(Frame);
    // Each 10 px step turns at most 10 x 0.02 x 50 = 10 degrees, and never past 40.
    synth->Press(Vec2(500, 800), 0, 0);
    // The move to 500 + 10i arrives in frame i, so an index into the yaws is also the frame
    // number.
    for (int i = 1; i <= 8; ++i) synth->Move(Vec2(500 + 10.0f * static_cast<float>(i), 800), 0, i);
    std::vector<float> yaws;
    for (int i = 0; i <= 8; ++i) {
        world->Frame(Frame);
        yaws.push_back(Engine::EulerAngles(target->GetTransform().Rotation()).y);
    }
    // The first performing sample only remembers; the second starts the touch and remembers again.
    EXPECT_NEAR(yaws[2], 0.0f, 1e-3f);
    EXPECT_NEAR(yaws[3], 10.0f, 1e-2f);
    EXPECT_NEAR(yaws[4], 20.0f, 1e-2f);
    // At 10 degrees a frame the turn reaches 40 in frame 6, and the last two moves add nothing.
    EXPECT_NEAR(yaws.back(), 40.0f, 1e-2f);
    EXPECT_TRUE(c->TouchStarted());
    // Frame numbers count from the moment of queuing, so 0 means the next frame to run.
    synth->Release(Vec2(580, 800), 0, 0);
    RunScript();
    EXPECT_FALSE(c->TouchStarted());
}

TEST_F(OtherControllers, SplineSwerveMovesTheFollowersOffsetWithinTheBound) {
    MakeInputManager();
    auto* go = world->CreateObject("Ball");
    auto* follower = go->AddComponent<Engine::SplineFollower>();
    follower->follow = false;
    auto* c = go->AddComponent<Game::HorizontalSwerveController>();
    c->swerveSpeed = 100.0f;  // far above any step here
    c->minDistanceToMove = 0.1f;
    c->minSwerveDistance = 2.0f;
    c->xBound = 1.0f;
    c->rotateObject = true;
    world->Frame(Frame);
    // The test never assigns the follower; the controller finds it on its own object.
    ASSERT_EQ(c->Follower(), follower);
    synth->Press(Vec2(500, 800), 0, 0);
    synth->Move(Vec2(510, 800), 0, 1);  // 10 px x 0.3 x 0.1 = 0.3
    synth->Move(Vec2(511, 800), 0, 2);  // below the threshold: remembered position stays
    synth->Move(Vec2(530, 800), 0, 3);  // 20 px from 510: 0.6 more
    synth->Move(Vec2(600, 800), 0, 4);  // past the bound: held on it
    // These two frames hand over the press and the first move, and the next two the 1 px and 20 px
    // moves.
    world->RunFrames(2, Frame);
    EXPECT_NEAR(follower->motion.offset.x, 0.3f, 1e-5f);
    world->RunFrames(2, Frame);
    EXPECT_NEAR(follower->motion.offset.x, 0.9f, 1e-5f);
    // The last move is 70 px, or 2.1 units, and would reach 3.0 without the bound.
    world->RunFrames(1, Frame);
    EXPECT_NEAR(follower->motion.offset.x, 1.0f, 1e-5f);
    synth->Release(Vec2(600, 800), 0, 0);
    world->RunFrames(30, Frame);  // the lean tweens back to 0 over 0.3 s
    EXPECT_NEAR(follower->motion.rotationOffset.y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace InputTests
