/*
 * Steps transform tweens frame by frame and measures the path they take as well as where they end,
 * for jumps, rotations, moves under a parent, single axes and punches. Several tests keep a
 * running highest, lowest or turned amount, since a wrong path can still arrive at the right end.
 * Angles are in degrees, and most rotation checks use the angle between two quaternions, because
 * one orientation can be written as different Euler angles. Frames last a sixtieth of a second, so
 * 1.2 s takes 72.
 */
#include <cmath>

#include "TweenTestSupport.h"

using namespace Engine;
using namespace TweenTests;

namespace {

using TweenTransform = TweenFixture;

float Yaw(const Transform& t) {
    return EulerAngles(t.Rotation()).y;
}

TEST_F(TweenTransform, JumpArcsToItsHeightAndLandsOnTheEndPoint) {
    struct Case {
        int jumps;
        float power;
    };
    for (const Case& c : {Case{1, 2.0f}, Case{2, 1.5f}, Case{3, 0.5f}}) {
        SCOPED_TRACE(c.jumps);
        Transform& t = NewTransform();
        t.SetPosition(Vec3(0, 1, 0));
        Tween jump = Tweens::DoJump(t, Vec3(6, 1, 3), c.power, c.jumps, 1.2f).SetEase(Ease::Linear);
        float highest = -1;
        int landings = 0;  // frames where the hop height comes back near zero between hops
        float previousHeight = 0;
        bool rising = true;
        // A hop lasts 72, 36 or 24 frames in the three cases, so its midpoint falls on a whole
        // frame and the highest sample can come within 0.01 of the power.
        for (int i = 0; i < 72; ++i) {
            Run(1);
            const Vec3 p = t.Position();
            const float straightY = 1.0f;
            const float height = p.y - straightY;
            highest = std::max(highest, height);
            EXPECT_GE(height, -1e-4f);
            // Along the straight line, linearly with time.
            EXPECT_NEAR(p.x / 6.0f, p.z / 3.0f, 1e-4f);
            if (rising && height < previousHeight) rising = false;
            // A rise after a fall means that a new hop has begun. Nothing rises after the final
            // descent, so three jumps count two landings.
            if (!rising && height > previousHeight) {
                ++landings;
                rising = true;
            }
            previousHeight = height;
        }
        EXPECT_NEAR(highest, c.power, 0.01f);
        EXPECT_EQ(landings, c.jumps - 1);
        EXPECT_EQ(t.Position(), Vec3(6, 1, 3));
        EXPECT_FALSE(jump.IsActive());
    }
}

TEST_F(TweenTransform, JumpPeakIsHalfwayThroughEachHop) {
    Transform& t = NewTransform();
    Tweens::DoJump(t, Vec3(4, 0, 0), 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    Run(15);  // a quarter: top of the first hop
    EXPECT_NEAR(t.Position().y, 2.0f, 1e-3f);
    EXPECT_NEAR(t.Position().x, 1.0f, 1e-3f);
    Run(15);  // half: between the hops, on the ground
    EXPECT_NEAR(t.Position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(t.Position().x, 2.0f, 1e-3f);
}

TEST_F(TweenTransform, RotationToEulerAnglesTakesTheShortestWay) {
    Transform& t = NewTransform();
    t.SetEulerAngles(Vec3(0, 350, 0));
    // From 350 to 10 the short way is 20 degrees, up through 360; the long way would be 340.
    Tweens::DoRotate(t, Vec3(0, 10, 0), 1.0f).SetEase(Ease::Linear);
    bool passedZero = false;
    for (int i = 0; i < 60; ++i) {
        Run(1);
        const float yaw = Yaw(t);
        // Never the long way round through 180.
        EXPECT_TRUE(yaw >= 349.99f || yaw <= 10.01f) << yaw << " at frame " << frame;
        if (yaw < 5.0f) passedZero = true;
    }
    EXPECT_TRUE(passedZero);
    EXPECT_NEAR(Yaw(t), 10.0f, 1e-3f);
}

TEST_F(TweenTransform, RotationHalfwayIsHalfTheShortArc) {
    Transform& t = NewTransform();
    const Quat start = QuatFromEuler(Vec3(20, 300, 0));
    t.SetRotation(start);
    const Quat goal = QuatFromEuler(Vec3(-10, 40, 15));
    Tweens::DoRotate(t, Vec3(-10, 40, 15), 1.0f).SetEase(Ease::Linear);
    Run(30);
    const float whole = Angle(start, goal);
    // Both distances are checked because a rotation off the arc could be half the angle from the
    // start and still be too far from the goal.
    EXPECT_NEAR(Angle(start, t.Rotation()), whole / 2, 0.05f);
    EXPECT_NEAR(Angle(t.Rotation(), goal), whole / 2, 0.05f);
    Run(30);
    EXPECT_LT(Angle(t.Rotation(), goal), 0.01f);
}

// Adds up the yaw turned frame by frame, so full turns are counted.
float TurnedDegrees(World& world, Transform& t, int frames, float (*read)(const Transform&)) {
    // Each step has to stay under half a turn, or the wrapped difference would come out with the
    // wrong sign; the callers turn 720 degrees in 120 frames, 6 a frame. The world is stepped
    // directly here, so the fixture's own frame counter does not move.
    float turned = 0;
    float previous = read(t);
    for (int i = 0; i < frames; ++i) {
        world.Frame(FrameTime);
        const float now = read(t);
        turned += DeltaAngle(previous, now);
        previous = now;
    }
    return turned;
}

TEST_F(TweenTransform, RotateByAndBeyond360SpinWithoutWrapping) {
    // This must capture nothing, because +yaw converts it to the plain function pointer that
    // TurnedDegrees takes.
    auto yaw = [](const Transform& t) { return EulerAngles(t.LocalRotation()).y; };
    struct Case {
        const char* name;
        std::function<Tween(Transform&)> make;
    };
    // 720 degrees ends in the orientation it began with, so a tween that took the shortest way
    // would not turn at all. Each row has to make both full turns instead.
    const Case cases[] = {
        {"RotateBy", [](Transform& t) { return Tweens::DoRotateBy(t, Vec3(0, 1, 0), 720.0f, 2.0f); }},
        {"LocalAxisAdd",
         [](Transform& t) {
             return Tweens::DoLocalRotate(t, Vec3(0, 720, 0), 2.0f, RotateMode::LocalAxisAdd);
         }},
        {"FastBeyond360",
         [](Transform& t) {
             return Tweens::DoLocalRotate(t, Vec3(0, 720, 0), 2.0f, RotateMode::FastBeyond360);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = NewTransform();
        c.make(t).SetEase(Ease::Linear);
        // An eighth of the way: a quarter turn.
        const float quarter = TurnedDegrees(world, t, 15, +yaw);
        EXPECT_NEAR(quarter, 90.0f, 0.05f);
        const float rest = TurnedDegrees(world, t, 105, +yaw);
        EXPECT_NEAR(quarter + rest, 720.0f, 0.1f);
        EXPECT_LT(Angle(t.LocalRotation(), Quat(1, 0, 0, 0)), 0.01f);
    }
}

TEST_F(TweenTransform, RotateByTurnsAboutTheObjectsOwnAxis) {
    Transform& t = NewTransform();
    const Quat tilted = AngleAxis(90.0f, Vec3(1, 0, 0));  // its own up now points along world +Z
    t.SetLocalRotation(tilted);
    Tweens::DoRotateBy(t, Vec3(0, 1, 0), 90.0f, 0.5f);
    Run(30);
    // A factor on the right turns about the object's own axis; with the two swapped, the turn
    // would be about the world's Y.
    EXPECT_LT(Angle(t.LocalRotation(), tilted * AngleAxis(90.0f, Vec3(0, 1, 0))), 0.01f);
    // Turning about its own up leaves that up where it was.
    EXPECT_NEAR(glm::length(t.Up() - Up(tilted)), 0.0f, 1e-4f);
}

TEST_F(TweenTransform, WorldAndLocalMovesUnderAMovedParent) {
    Transform& parent = NewTransform("Parent");
    parent.SetPosition(Vec3(10, 0, 0));
    parent.SetLocalScale(Vec3(2));
    // This local name hides the fixture's world for the rest of the test; NewTransform and Run
    // still use the member.
    Transform& world = NewTransform("WorldMover", &parent);
    Transform& local = NewTransform("LocalMover", &parent);
    Tweens::DoMove(world, Vec3(0, 4, 0), 0.5f);
    Tweens::DoLocalMove(local, Vec3(0, 4, 0), 0.5f);
    Run(30);
    // With the parent at x = 10 and scale 2, the world target (0, 4, 0) is local (-5, 2, 0), while
    // the local target (0, 4, 0) is world (10, 8, 0).
    EXPECT_NEAR(glm::length(world.Position() - Vec3(0, 4, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(local.LocalPosition(), Vec3(0, 4, 0));
    EXPECT_NEAR(glm::length(local.Position() - Vec3(10, 8, 0)), 0.0f, 1e-4f);
}

TEST_F(TweenTransform, SingleAxisTweensLeaveTheOtherAxesAlone) {
    Transform& t = NewTransform();
    Tweens::DoMoveY(t, 3.0f, 0.5f);
    Tweens::DoScaleX(t, 2.0f, 0.5f);
    Run(10);
    t.SetPosition(Vec3(7, t.Position().y, -1));  // something else moves x and z meanwhile
    Run(20);
    // A tween that wrote back the whole start vector would have reset x and z to 0.
    EXPECT_EQ(t.Position(), Vec3(7, 3, -1));
    EXPECT_EQ(t.LocalScale(), Vec3(2, 1, 1));
}

TEST_F(TweenTransform, OutBackOvershootsTheTargetAndSettlesOnIt) {
    Transform& t = NewTransform();
    Tweens::DoLocalMove(t, Vec3(10, 0, 0), 0.5f).SetEase(Ease::OutBack);
    float furthest = 0;
    for (int i = 0; i < 30; ++i) {
        Run(1);
        furthest = std::max(furthest, t.LocalPosition().x);
    }
    // The path has to pass the target by more than 5 percent, and yet the last frame must give
    // exactly 10.
    EXPECT_GT(furthest, 10.5f);
    EXPECT_EQ(t.LocalPosition().x, 10.0f);
}

TEST_F(TweenTransform, IncrementalMovesCarryOn) {
    Transform& t = NewTransform();
    Tweens::DoMove(t, Vec3(1, 0, 0), 0.25f).SetRelative().SetLoops(4, LoopType::Incremental);
    // Four loops of 15 frames each add one unit to where the previous loop ended.
    Run(60);
    EXPECT_NEAR(t.Position().x, 4.0f, 1e-5f);
}

TEST_F(TweenTransform, YoyoScaleComesBack) {
    Transform& t = NewTransform();
    Tween pop = Tweens::DoScale(t, 1.5f, 0.25f).SetLoops(2, LoopType::Yoyo);
    Run(15);
    EXPECT_EQ(t.LocalScale(), Vec3(1.5f));
    EXPECT_TRUE(pop.IsActive());
    Run(15);
    EXPECT_EQ(t.LocalScale(), Vec3(1.0f));
    EXPECT_FALSE(pop.IsActive());
}

}  // namespace

namespace {

TEST_F(TweenTransform, PunchSwingsAndComesBackWhereItBegan) {
    struct Case {
        float elasticity;
        bool swingsBackPastStart;
    };
    for (const Case& c : {Case{1.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.elasticity);
        Transform& t = NewTransform();
        t.SetLocalScale(Vec3(2.0f));
        Tween punch = Tweens::DoPunchScale(t, Vec3(1.0f), 1.0f, 4, c.elasticity);
        float highest = 2.0f;
        float lowest = 2.0f;
        for (int i = 0; i < 60; ++i) {
            Run(1);
            highest = std::max(highest, t.LocalScale().x);
            lowest = std::min(lowest, t.LocalScale().x);
        }
        // First swing at an eighth of the way: sin peak, faded to 7/8.
        EXPECT_NEAR(highest, 2.0f + 0.875f, 0.01f);
        // By the same fade the swing back peaks at three eighths of the way with 5/8 of the
        // strength, near 2 - 0.625 = 1.375 and so under 1.5. With no elasticity the scale may
        // touch 2 but not drop below it.
        if (c.swingsBackPastStart)
            EXPECT_LT(lowest, 1.5f);
        else
            EXPECT_EQ(lowest, 2.0f);
        EXPECT_EQ(t.LocalScale(), Vec3(2.0f));
        EXPECT_FALSE(punch.IsActive());
    }
}

}  // namespace
