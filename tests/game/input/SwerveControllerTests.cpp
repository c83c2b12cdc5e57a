/*
 * Plays scripted finger paths against the sideways steering of a ball and checks the target's
 * local x, its lean and the events raised. MakeBall builds a parent with a steered child, sets up
 * the controller and runs one frame; ScriptPath then queues one sample per frame, and RunTrace
 * steps the world and notes x after each frame, so index 0 of a trace is the press. Where a test
 * has an input manager, it is made before the ball. Expected positions are the travel in pixels
 * times minDistanceToMove, clamped to the bound.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "InputTestSupport.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/GameStateHandler.h"
#include "game/core/LoadingStateHandler.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/input/IPlayerPhysicHandler.h"
#include "game/input/IRoadManager.h"
#include "game/remote/PublisherExtension.h"
#include "services/publisher/RemoteConfig.h"

namespace InputTests {
namespace {

using Game::HorizontalSwerveInputController;

// A ball as the player's prefab lays it out: a road-following parent and the steered visual root.
struct Ball {
    Engine::GameObject* parent = nullptr;
    Engine::GameObject* root = nullptr;
    HorizontalSwerveInputController* controller = nullptr;
    std::shared_ptr<Game::HorizontalSwerveSettings> settings;
    int firstTouches = 0;
    int endedTouches = 0;
    int holds = 0;
    // Declared last and so destroyed first, before the counters that the handlers write to.
    Engine::Subscriptions subs;

    float X() const { return root->GetTransform().LocalPosition().x; }
    // In degrees. A small lean to the left reads just under 360 rather than below zero, so
    // comparisons around straight ahead have to unwrap it.
    float Yaw() const { return Engine::EulerAngles(root->GetTransform().LocalRotation()).y; }
};

struct BallOptions {
    // Steering is held between -xBound and +xBound in the parent's space, so this is half the
    // usable width.
    float xBound = 2.0f;
    // World units per pixel of travel, not a threshold: at 0.01 a 10 px move shifts the ball by
    // 0.1.
    float minDistanceToMove = 0.01f;
    // The threshold, in pixels of travel since the last applied sample; 0 lets every sample
    // through.
    float minSwerveDelta = 0.0f;
    bool rotateObject = false;
    // Left at 0, the lean still goes towards 30 degrees, which the tilt test relies on.
    float rotateAngle = 0.0f;
};

class SwerveTest : public InputFixture {
protected:
    // Returned by pointer because the handlers keep the ball's address, which does not change when
    // the unique_ptr is moved. With `init` false the controller is left without its Init call, so
    // that a test can show it ignoring touches until then.
    std::unique_ptr<Ball> MakeBall(const BallOptions& o, bool init = true) {
        auto ball = std::make_unique<Ball>();
        ball->parent = world->CreateObject("Follower");
        ball->root = world->CreateObject("BallRoot", &ball->parent->GetTransform());
        ball->settings = std::make_shared<Game::HorizontalSwerveSettings>();
        ball->settings->minDistanceToMove = o.minDistanceToMove;
        ball->settings->minSwerveDelta = o.minSwerveDelta;
        auto* c = ball->root->AddComponent<HorizontalSwerveInputController>();
        c->swerveSettings = ball->settings;
        c->SetXBound(o.xBound);
        c->rotateObject = o.rotateObject;
        c->rotateAngle = o.rotateAngle;
        // The controller steers its own object, whose parent carries the road's position and
        // heading; local x is therefore the sideways offset.
        c->targetTransform = &ball->root->GetTransform();
        if (init) c->Init();
        ball->controller = c;
        Ball* b = ball.get();
        // Connected after Init, so the counters hold only what is raised from here on.
        b->subs += c->OnFirstTouch.Connect([b] { ++b->firstTouches; });
        b->subs += c->OnEndedTouch.Connect([b] { ++b->endedTouches; });
        b->subs += c->OnHoldingAndNotSwerving.Connect([b] { ++b->holds; });
        world->Frame(Frame);  // set-up runs before the first frame
        return ball;
    }

    // Presses at `from`, then one move per frame through `steps` (absolute positions), then releases.
    void ScriptPath(Vec2 from, const std::vector<Vec2>& steps, bool release = true) {
        // The press falls in frame 0, step i in frame i + 1 and the release in the frame after the
        // last step. The finger lifts where it last stood, so the release adds no travel.
        synth->Press(from, 0, 0);
        for (size_t i = 0; i < steps.size(); ++i) synth->Move(steps[i], 0, static_cast<int>(i) + 1);
        if (release)
            synth->Release(steps.empty() ? from : steps.back(), 0, static_cast<int>(steps.size()) + 1);
    }

    // Runs the script one frame at a time, returning the ball's x after each frame.
    std::vector<float> RunTrace(const Ball& ball, int extra = 0) {
        std::vector<float> xs;
        // Read before the loop, because the number of pending frames shrinks as frames are run.
        const int frames = synth->PendingFrames() + extra;
        for (int i = 0; i < frames; ++i) {
            world->Frame(Frame);
            xs.push_back(ball.X());
        }
        return xs;
    }
};

// The finger creeps `pixelsPerSample` per frame; nothing moves until the travel since the last
// applied sample reaches the threshold, and then the whole travel is applied at once.
struct CreepCase {
    const char* name;
    float minSwerveDelta;
    float pixelsPerSample;
    int samples;
    std::vector<float> expectedX;  // after each sample, with 0.1 world units per pixel
};

class SwerveCreep : public SwerveTest, public ::testing::WithParamInterface<CreepCase> {};

TEST_P(SwerveCreep, SmallMovesAccumulateUntilTheyPassTheThreshold) {
    const CreepCase& c = GetParam();
    MakeInputManager();
    // A bound of 100 is far outside these movements, so the clamp plays no part in the result.
    auto ball = MakeBall({.xBound = 100.0f, .minDistanceToMove = 0.1f, .minSwerveDelta = c.minSwerveDelta});
    std::vector<Vec2> steps;
    for (int i = 1; i <= c.samples; ++i)
        steps.push_back(Vec2(500 + c.pixelsPerSample * static_cast<float>(i), 800));
    // Without a release the trace holds exactly the press frame and one entry for each sample.
    ScriptPath(Vec2(500, 800), steps, false);
    std::vector<float> trace = RunTrace(*ball);
    ASSERT_EQ(trace.size(), c.expectedX.size() + 1);  // the press frame first
    EXPECT_FLOAT_EQ(trace[0], 0.0f);
    for (size_t i = 0; i < c.expectedX.size(); ++i)
        EXPECT_NEAR(trace[i + 1], c.expectedX[i], 1e-5f) << "sample " << i + 1;
}

// With 2 px samples and a threshold of 5, travels of 2 and 4 px are held back and the third sample
// applies all 6 px, giving 0.6. Measuring then restarts from that sample, so the next step comes
// three samples later. A travel equal to the threshold is enough to move, as the last case shows.
INSTANTIATE_TEST_SUITE_P(
    Table, SwerveCreep,
    ::testing::Values(
        CreepCase{"OnePixelThresholdFive", 5, 1, 10, {0, 0, 0, 0, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 1.0f}},
        CreepCase{"TwoPixelsThresholdFive", 5, 2, 6, {0, 0, 0.6f, 0.6f, 0.6f, 1.2f}},
        CreepCase{"ThresholdZeroMovesEverySample", 0, 1, 3, {0.1f, 0.2f, 0.3f}},
        CreepCase{"StepEqualToThresholdMoves", 3, 3, 2, {0.3f, 0.6f}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(SwerveTest, HoldingStillBelowTheThresholdRaisesHolding) {
    MakeInputManager();
    auto ball = MakeBall({.minSwerveDelta = 5});
    ScriptPath(Vec2(500, 800), {Vec2(501, 800), Vec2(502, 800)}, false);
    RunTrace(*ball);
    // The samples lie 1 and 2 px from the press, both under the threshold of 5, and each raises
    // one hold; the press itself raises none.
    EXPECT_EQ(ball->holds, 2);
    EXPECT_EQ(ball->X(), 0.0f);
}

// The clamp at the bound.
struct BoundCase {
    const char* name;
    float startX;
    float xBound;
    float dxPerSample;  // pixels, 0.01 world units each
    int samples;
    float expectedX;
};

class SwerveBound : public SwerveTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(SwerveBound, TargetStaysWithinTheBound) {
    const BoundCase& c = GetParam();
    MakeInputManager();
    auto ball = MakeBall({.xBound = c.xBound, .minDistanceToMove = 0.01f});
    // Set after the set-up frame, so the controller has to steer from where the target is now and
    // not from where it was at the start.
    ball->root->GetTransform().SetLocalPosition(Vec3(c.startX, 0, 0));
    std::vector<Vec2> steps;
    for (int i = 1; i <= c.samples; ++i)
        steps.push_back(Vec2(500 + c.dxPerSample * static_cast<float>(i), 800));
    ScriptPath(Vec2(500, 800), steps);
    RunTrace(*ball);
    EXPECT_NEAR(ball->X(), c.expectedX, 1e-5f);
}

// At 30 px a sample the ball goes to 0.3, 0.6 and 0.9, and the fourth step would reach 1.2 but
// stops on 1. A ball that starts outside the bound is not pulled back: from 2.0 an outward step is
// skipped, while three inward steps of 0.1 bring it to 1.7, still outside, without a snap to the
// bound.
INSTANTIATE_TEST_SUITE_P(
    Table, SwerveBound,
    ::testing::Values(BoundCase{"StepPastTheBoundStopsOnIt", 0.0f, 1.0f, 30, 4, 1.0f},
                      BoundCase{"LongDragRightStaysOnTheBound", 0.0f, 1.0f, 30, 20, 1.0f},
                      BoundCase{"LongDragLeftStaysOnTheBound", 0.0f, 1.0f, -30, 20, -1.0f},
                      BoundCase{"AtTheBoundRightStays", 1.0f, 1.0f, 10, 3, 1.0f},
                      BoundCase{"AtTheBoundLeftMoves", 1.0f, 1.0f, -10, 3, 0.7f},
                      BoundCase{"BeyondTheBoundRightIsSkipped", 2.0f, 1.0f, 10, 3, 2.0f},
                      BoundCase{"BeyondTheBoundLeftMoves", 2.0f, 1.0f, -10, 3, 1.7f},
                      BoundCase{"InsideTheBoundMovesFreely", 0.0f, 1.0f, 10, 5, 0.5f}),
    [](const auto& tp) { return std::string(tp.param.name); });

// A companion led by another controller (the camera's point beside the ball) is where its leader
// is, within its own narrower bound, after every frame: out past its bound and back again the two
// meet as soon as the leader is inside it, where counting the finger apart would leave them apart.
TEST_F(SwerveTest, ALedControllerKeepsToItsLeaderWithinItsOwnBound) {
    MakeInputManager();
    auto ball = MakeBall({.xBound = 3.0f, .minDistanceToMove = 0.01f});
    auto companion = MakeBall({.xBound = 1.0f, .minDistanceToMove = 0.01f});
    // Both balls are already set up when the leader is assigned, and both receive the same drag.
    companion->controller->leader = ball->controller;
    std::vector<Vec2> steps;
    for (int i = 1; i <= 20; ++i) steps.push_back(Vec2(500 + 20.0f * static_cast<float>(i), 800));  // to 4 m
    for (int i = 1; i <= 15; ++i) steps.push_back(Vec2(900 - 20.0f * static_cast<float>(i), 800));  // back 3 m
    ScriptPath(Vec2(500, 800), steps);
    bool sawApart = false;
    const int frames = synth->PendingFrames();
    for (int i = 0; i < frames; ++i) {
        world->Frame(Frame);
        EXPECT_NEAR(companion->X(), std::clamp(ball->X(), -1.0f, 1.0f), 1e-5f) << "frame " << i;
        // Past 1.5 the ball is at least half a unit beyond the companion's bound of 1, which shows
        // that the run covers the case where the two differ.
        sawApart = sawApart || ball->X() > 1.5f;
    }
    EXPECT_TRUE(sawApart);
    // The ball stops at 3 although the drag asks for 4, and the 3 units back bring it to 0. A
    // companion that counted the finger for itself would go from 1 towards -2 and end on its bound
    // at -1.
    EXPECT_NEAR(ball->X(), 0.0f, 1e-4f);
    EXPECT_NEAR(companion->X(), 0.0f, 1e-4f);
}

TEST_F(SwerveTest, StepPastTheBoundStartsTheTiltReset) {
    MakeInputManager();
    auto ball = MakeBall({.xBound = 1.0f, .minDistanceToMove = 0.01f, .rotateObject = true});
    // The first move gives 0.6 and the second asks for 1.2, past the bound of 1. The finger is not
    // lifted, so the tween checked below cannot come from the end of the touch.
    ScriptPath(Vec2(500, 800), {Vec2(560, 800), Vec2(620, 800)}, false);
    RunTrace(*ball);
    EXPECT_NEAR(ball->X(), 1.0f, 1e-6f);
    EXPECT_TRUE(world->System<Engine::TweenSystem>().IsTweening(&ball->root->GetTransform()));
}

// Travel is the whole 2D distance, the direction the sign of x.
struct DiagonalCase {
    const char* name;
    Vec2 travel;
    float expectedX;  // with 0.1 world units per pixel
};

class SwerveDiagonal : public SwerveTest, public ::testing::WithParamInterface<DiagonalCase> {};

TEST_P(SwerveDiagonal, MovesByTheWholeTravelInTheDirectionOfX) {
    const DiagonalCase& c = GetParam();
    MakeInputManager();
    auto ball = MakeBall({.xBound = 100.0f, .minDistanceToMove = 0.1f});
    ScriptPath(Vec2(500, 800), {Vec2(500, 800) + c.travel});
    RunTrace(*ball);
    EXPECT_NEAR(ball->X(), c.expectedX, 1e-5f);
}

// A travel of (3, 4) is 5 px long and moves 0.5; (6, -8) is 10 px long and moves 1.0. The y part
// lengthens the step but never sets its direction, so with no x part even 50 px move nothing.
INSTANTIATE_TEST_SUITE_P(Table, SwerveDiagonal,
                         ::testing::Values(DiagonalCase{"ThreeFourRight", Vec2(3, 4), 0.5f},
                                           DiagonalCase{"ThreeFourLeft", Vec2(-3, 4), -0.5f},
                                           DiagonalCase{"SixEightDown", Vec2(6, -8), 1.0f},
                                           DiagonalCase{"VerticalOnlyMovesNothing", Vec2(0, 50), 0.0f}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(SwerveTest, SidewaysIsTheTargetsLocalAxisHoweverTheRoadTurns) {
    MakeInputManager();
    // The road's frame turned every way a fork can turn it: a drag right always moves the target
    // to the road's right, that is +x in its parent's space, and never askew.
    for (float yaw : {0.0f, 35.0f, 90.0f, 180.0f, 250.0f}) {
        // The objects of earlier passes stay in the world, so each pass checks only the ball it
        // has just made.
        auto ball = MakeBall({.xBound = 100.0f, .minDistanceToMove = 0.1f});
        ball->parent->GetTransform().SetLocalRotation(Engine::QuatFromEuler(Vec3(0, yaw, 0)));
        ScriptPath(Vec2(500, 800), {Vec2(510, 800)});
        RunTrace(*ball);
        EXPECT_NEAR(ball->X(), 1.0f, 1e-5f) << "yaw " << yaw;
        // Taken back from the world position, so it also shows that the steering did not push the
        // ball along the road.
        const Vec3 local =
            ball->parent->GetTransform().InverseTransformPoint(ball->root->GetTransform().Position());
        EXPECT_NEAR(local.z, 0.0f, 1e-5f) << "yaw " << yaw;
    }
}

// The three touch sources drive the controller alike.
enum class Source { FingerPath, ActionMapPath, PointerPolling };

class SwerveSources : public SwerveTest, public ::testing::WithParamInterface<Source> {};

TEST_P(SwerveSources, SameDragGivesTheSameMovement) {
    // The fifth sample repeats the fourth, so its travel of 0 falls below the threshold and must
    // change nothing.
    const std::vector<Vec2> path = {Vec2(520, 800), Vec2(560, 805), Vec2(540, 810), Vec2(600, 790),
                                    Vec2(600, 790), Vec2(480, 800), Vec2(470, 800)};
    const BallOptions options{.xBound = 1.0f, .minDistanceToMove = 0.01f, .minSwerveDelta = 3.0f};
    // The reference, straight from the rule: steps of the whole 2D travel in the direction of x,
    // clamped to the bound, with travel below the threshold carried over.
    float expected = 0.0f;
    Vec2 old(500, 800);
    for (const Vec2& p : path) {
        const float d = glm::distance(p, old);
        if (d < options.minSwerveDelta) continue;
        // The first four samples give about 0.2, 0.6, 0.4 and then 1.03, held at 1. The later 120
        // px and 10 px to the left lead to about -0.3.
        if (p.x > old.x) expected = std::min(expected + d * options.minDistanceToMove, options.xBound);
        if (p.x < old.x) expected = std::max(expected - d * options.minDistanceToMove, -options.xBound);
        old = p;
    }
    ASSERT_LT(expected, 0.0f);  // the drag crosses the road and ends on the left

    switch (GetParam()) {
        case Source::FingerPath:
            MakeInputManager();
            break;
        case Source::ActionMapPath:
            // Initialize is not called here; the action map is subscribed in its place.
            MakeInputManager(false)->InitializeAndSubscribeInputActionEvents();
            break;
        // With no manager in the world the controller has to poll the pointer itself, which
        // UsingTouchInput reports as false.
        case Source::PointerPolling:
            break;
    }
    auto ball = MakeBall(options);
    EXPECT_EQ(ball->controller->UsingTouchInput(), GetParam() != Source::PointerPolling);
    ScriptPath(Vec2(500, 800), path);
    // The last value is read two frames after the script has ended, so it also shows that x stays
    // put once the finger is up.
    const std::vector<float> trace = RunTrace(*ball, 2);
    EXPECT_NEAR(trace.back(), expected, 1e-4f);
    // Index 4 is the fourth sample because index 0 is the press.
    EXPECT_NEAR(trace[4], 1.0f, 1e-5f);  // clamped after the fourth sample
    EXPECT_EQ(ball->firstTouches, 1);
}

INSTANTIATE_TEST_SUITE_P(Paths, SwerveSources,
                         ::testing::Values(Source::FingerPath, Source::ActionMapPath, Source::PointerPolling),
                         [](const auto& tp) {
                             switch (tp.param) {
                                 case Source::FingerPath:
                                     return std::string("FingerPath");
                                 case Source::ActionMapPath:
                                     return std::string("ActionMapPath");
                                 default:
                                     return std::string("PointerPolling");
                             }
                         });

TEST_F(SwerveTest, TiltLeansTowardsTheTravelAndStraightensAfterwards) {
    MakeInputManager();
    auto ball = MakeBall({.xBound = 100.0f, .minDistanceToMove = 0.01f, .rotateObject = true});
    ScriptPath(Vec2(500, 800), {Vec2(520, 800), Vec2(540, 800), Vec2(560, 800)}, false);
    world->RunFrames(2, Frame);  // press, first move
    // One step leans by the normalised blend towards 30 degrees (the default) with factor dt x 5.
    const float t = Frame * 5.0f;
    const Engine::Quat lean = Engine::QuatFromEuler(Vec3(0, 30, 0));
    const Engine::Quat expected = glm::normalize(Engine::Quat(1, 0, 0, 0) * (1 - t) + lean * t);
    EXPECT_NEAR(ball->Yaw(), Engine::EulerAngles(expected).y, 1e-3f);
    const float firstYaw = ball->Yaw();
    // Each further move closes only part of the gap that is left, so the yaw grows but stays short
    // of 30.
    world->RunFrames(2, Frame);
    EXPECT_GT(ball->Yaw(), firstYaw);
    EXPECT_LT(ball->Yaw(), 30.0f);

    // Leaning left goes the other way round (yaw just under 360).
    synth->Clear();
    synth->Release(Vec2(560, 800), 0, 0);
    // Twelve frames are 0.2 s, twice the length of the tween.
    world->RunFrames(12, Frame);  // the 0.1 s straightening
    // Maps the yaw to the range from -180 to 180, so that 359.9995 counts as -0.0005 and not as
    // nearly a full turn.
    EXPECT_NEAR(std::fmod(ball->Yaw() + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);

    ScriptPath(Vec2(500, 800), {Vec2(480, 800)}, false);
    world->RunFrames(2, Frame);
    EXPECT_GT(ball->Yaw(), 330.0f);
    EXPECT_LT(ball->Yaw(), 360.0f);
}

TEST_F(SwerveTest, NoTiltWithoutRotateObject) {
    MakeInputManager();
    auto ball =
        MakeBall({.xBound = 100.0f, .minDistanceToMove = 0.01f, .rotateObject = false, .rotateAngle = 45});
    ScriptPath(Vec2(500, 800), {Vec2(520, 800), Vec2(540, 800)}, false);
    RunTrace(*ball);
    EXPECT_GT(ball->X(), 0.0f);
    EXPECT_EQ(ball->Yaw(), 0.0f);
}

TEST_F(SwerveTest, FirstTouchFiresOnceAndNotForATouchOnTheInterface) {
    MakeInputManager();
    MakeBottomButton(200);
    auto ball = MakeBall({}, false);
    ScriptPath(Vec2(500, 800), {Vec2(520, 800)});
    RunTrace(*ball);
    EXPECT_EQ(ball->firstTouches, 0) << "nothing steers before Init";

    // The drag before Init must not use up the first touch, which is still to be counted below.
    ball->controller->Init();
    // A y of 100 lies inside the 200 px button, so the manager drops the start and the controller
    // hears nothing of the touch.
    ScriptPath(Vec2(500, 100), {Vec2(520, 100)});  // on the button
    RunTrace(*ball);
    EXPECT_EQ(ball->firstTouches, 0);

    // Three accepted touches raise the event once, since it marks the first touch of the
    // controller's life and not the start of each drag.
    for (int i = 0; i < 3; ++i) {
        ScriptPath(Vec2(500, 800), {Vec2(520, 800)});
        RunTrace(*ball);
    }
    EXPECT_EQ(ball->firstTouches, 1);
}

// The mended fault: a touch whose end was dropped (it ended over a button) used to leave the next
// touch measuring from where the old one was, so the ball jumped.
TEST_F(SwerveTest, TouchAfterADroppedEndStartsFromItsOwnPosition) {
    MakeInputManager();
    MakeBottomButton(200);
    auto ball = MakeBall({.xBound = 100.0f, .minDistanceToMove = 0.01f});
    // Two steps of 100 px give 2.0. The point (900, 100) is on the button, so neither that move
    // nor the release reaches the controller, and the touch stays open on its side with 500 as the
    // last x.
    ScriptPath(Vec2(300, 600), {Vec2(400, 600), Vec2(500, 600), Vec2(900, 100)});  // ends on the button
    RunTrace(*ball);
    const float afterFirst = ball->X();
    EXPECT_NEAR(afterFirst, 2.0f, 1e-5f);
    const int endsBefore = ball->endedTouches;

    // Measured from the old x of 500, this press at 100 would throw the ball 4 units to the left;
    // measured from its own start, the move to 110 adds 0.1.
    ScriptPath(Vec2(100, 600), {Vec2(110, 600)});
    std::vector<float> trace = RunTrace(*ball);
    EXPECT_NEAR(trace[0], afterFirst, 1e-6f) << "the start itself must not move the ball";
    EXPECT_NEAR(trace[1], afterFirst + 0.1f, 1e-5f) << "the first step measures from the new touch";
    EXPECT_GT(ball->endedTouches, endsBefore) << "the lost end is closed";
}

TEST_F(SwerveTest, StoreStateEndsTheTouchAndDisablesUntilPlayResumes) {
    auto* states = world->CreateObject("GameState")->AddComponent<VantorCore::GameStateHandler>();
    MakeInputManager();
    auto ball = MakeBall({.xBound = 100.0f, .minDistanceToMove = 0.01f});
    ScriptPath(Vec2(500, 800), {Vec2(510, 800), Vec2(520, 800), Vec2(530, 800), Vec2(540, 800)});
    // Covers the press and two of the four moves. The other moves and the release stay queued and
    // are handed over while the store is open.
    world->RunFrames(3, Frame);
    EXPECT_NEAR(ball->X(), 0.2f, 1e-5f);
    const int ends = ball->endedTouches;
    states->ChangeGameState(VantorCore::GameState::Store);
    EXPECT_TRUE(ball->controller->DisableInput());
    // The end is raised inside the state change itself, before another frame runs, and exactly
    // once.
    EXPECT_EQ(ball->endedTouches, ends + 1);
    RunTrace(*ball);
    EXPECT_NEAR(ball->X(), 0.2f, 1e-5f);

    states->ChangeGameState(VantorCore::GameState::InGame);
    EXPECT_FALSE(ball->controller->DisableInput());
    // A fresh press after play resumes: 10 px add 0.1 to the 0.2 kept from before, with nothing
    // carried over from the samples ignored meanwhile.
    ScriptPath(Vec2(500, 800), {Vec2(510, 800)});
    RunTrace(*ball);
    EXPECT_NEAR(ball->X(), 0.3f, 1e-5f);
}

TEST_F(SwerveTest, LoadingScreenAndDisabledInputNeverMoveTheTarget) {
    MakeInputManager();
    auto ball = MakeBall({.xBound = 100.0f, .minDistanceToMove = 0.01f});
    Game::LoadingStateHandler::ChangeLoadingStatus(true);
    ScriptPath(Vec2(500, 800), {Vec2(600, 800)});
    RunTrace(*ball);
    EXPECT_EQ(ball->X(), 0.0f);
    EXPECT_EQ(ball->firstTouches, 0);
    // Cleared before the second half, so that the controller's own switch is the only thing left
    // to stop the drag.
    Game::LoadingStateHandler::ChangeLoadingStatus(false);

    ball->controller->SetDisableInput(true);
    ScriptPath(Vec2(500, 800), {Vec2(600, 800)});
    RunTrace(*ball);
    EXPECT_EQ(ball->X(), 0.0f);
}

// Lets a test switch physics mode by hand. The controller is never given this object and has to
// find it in the world through the interface.
class FakePhysics : public Engine::Component, public Game::IPlayerPhysicHandler {
public:
    bool InPhysicMode() const override { return physicMode; }
    bool physicMode = true;
};

TEST_F(SwerveTest, PhysicsModeReportsSwervesInsteadOfMoving) {
    MakeInputManager();
    auto* physics = world->CreateObject("Physics")->AddComponent<FakePhysics>();
    auto ball = MakeBall({.xBound = 100.0f, .minDistanceToMove = 0.01f});
    std::vector<float> rights, lefts;
    ball->subs += ball->controller->OnSwerveRight.Connect([&](float d) { rights.push_back(d); });
    ball->subs += ball->controller->OnSwerveLeft.Connect([&](float d) { lefts.push_back(d); });
    // The steps are 5 px to the right, 10 px to the left and 96 px straight up. The distances are
    // reported in pixels, not scaled to world units, and the vertical step has no direction and is
    // not reported.
    ScriptPath(Vec2(500, 800), {Vec2(503, 804), Vec2(493, 804), Vec2(493, 900)});
    RunTrace(*ball);
    EXPECT_EQ(ball->X(), 0.0f);
    EXPECT_EQ(rights, std::vector<float>{5.0f});
    EXPECT_EQ(lefts, std::vector<float>{10.0f});

    // The mode is looked at while steering and not fixed at set-up, so the same controller moves
    // its target again.
    physics->physicMode = false;
    ScriptPath(Vec2(500, 800), {Vec2(510, 800)});
    RunTrace(*ball);
    EXPECT_NEAR(ball->X(), 0.1f, 1e-5f);
}

// Adds nothing to the interface, whose transition events the test raises itself.
class FakeRoad : public Engine::Component, public Game::IRoadManager {};

TEST_F(SwerveTest, RoadTransitionPausesSteeringAndMovesTheSteeredPosition) {
    MakeInputManager();
    auto* road = world->CreateObject("Road")->AddComponent<FakeRoad>();
    auto ball = MakeBall({.xBound = 100.0f, .minDistanceToMove = 0.01f});
    ScriptPath(Vec2(500, 800), {Vec2(510, 800), Vec2(520, 800), Vec2(530, 800)}, false);
    // Stops after the press and the first move, with the samples at 520 and 530 still queued.
    world->RunFrames(2, Frame);
    EXPECT_NEAR(ball->X(), 0.1f, 1e-5f);
    // The road takes a branch between two samples and puts the ball elsewhere.
    road->OnRoadTransitionStarted.Invoke();
    EXPECT_TRUE(ball->controller->DisableInput());
    ball->root->GetTransform().SetLocalPosition(Vec3(1.5f, 0, 0));
    // The event carries the same position that the transform was just given, as the point to steer
    // on from.
    road->OnRoadTransitionEnded.Invoke(Vec3(1.5f, 0, 0));
    EXPECT_FALSE(ball->controller->DisableInput());
    // The sample at 520 is 10 px from the last applied one and adds 0.1 to 1.5. Steering on from
    // the old x would give 0.2 instead. No new press is needed, so the pause must leave the touch
    // open.
    world->Frame(Frame);
    EXPECT_NEAR(ball->X(), 1.6f, 1e-5f) << "the drag goes on from where the road put the ball";
}

TEST_F(SwerveTest, RemoteValuesOverrideTheAuthoredSettings) {
    // The file is named so as not to exist, which leaves the list beside it as the source of the
    // value.
    Services::RemoteConfig::Configure(std::filesystem::temp_directory_path() / "vantor-no-such-remote.json",
                                      {"v1_min_distance_to_move=0.05"});
    // Cleared after the configuration changes and before the ball is made, so that a value cached
    // earlier cannot hide the new one.
    Game::PublisherExtension::ClearCaches();
    MakeInputManager();
    auto ball = MakeBall({.xBound = 100.0f, .minDistanceToMove = 0.01f});
    EXPECT_FLOAT_EQ(ball->controller->MinDistanceToMove(), 0.05f);
    ScriptPath(Vec2(500, 800), {Vec2(510, 800)});
    RunTrace(*ball);
    // 10 px at the remote 0.05 give 0.5, where the authored 0.01 would give 0.1.
    EXPECT_NEAR(ball->X(), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace InputTests
