/*
 * Checks how a single virtual camera finds its pose from its follow and look-at targets, its
 * offset and its damping. The tests move a target between steps and read the view on the brain's
 * object afterwards. Damping needs a pose from an earlier frame to ease from, so a first step
 * snaps the camera into place before the target is moved. Where two cameras take part in a damping
 * test, the default blend is a cut, so that the view shows the camera's own motion and no mix.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CameraFixture.h"

namespace Engine::Testing {
namespace {

using VirtualCameras = CameraFixture;

TEST_F(VirtualCameras, FollowsWithAWorldOffset) {
    Transform* ball = MakeTarget("Ball", Vec3(1, 2, 3));
    VirtualCamera* cam = MakeCamera("Follow", Vec3(50, 50, 50), 10);
    cam->SetFollow(ball);
    cam->SetFollowOffset(Vec3(0, 5, -10));
    Step();
    // Target plus offset: (1, 2 + 5, 3 - 10). The spot the camera was created at plays no part,
    // and its own transform is moved along with the view.
    ExpectNear(View(), Vec3(1, 7, -7));
    ExpectNear(cam->GetTransform().Position(), Vec3(1, 7, -7));
    ball->SetPosition(Vec3(4, 2, 30));
    ball->SetRotation(AngleAxis(90, Vec3(0, 1, 0)));  // a world offset ignores the target's turn
    Step();
    ExpectNear(View(), Vec3(4, 7, 20));
}

TEST_F(VirtualCameras, TargetLocalOffsetTurnsWithTheTarget) {
    Transform* ball = MakeTarget("Ball", Vec3(0, 0, 0));
    ball->SetRotation(AngleAxis(90, Vec3(0, 1, 0)));  // forward (+Z) now points along +X
    VirtualCamera* cam = MakeCamera("Chase", Vec3(0), 10);
    cam->SetFollow(ball);
    cam->SetBinding(FollowBinding::TargetLocal);
    cam->SetFollowOffset(Vec3(0, 3, -10));  // behind and above
    Step();
    // The quarter turn takes +Z to +X, so ten units behind the ball become -10 on x, while the
    // height of 3 is unchanged.
    ExpectNear(View(), Vec3(-10, 3, 0));
}

TEST_F(VirtualCameras, LookAtAimsAtTheTargetAndDutchRollsTheView) {
    Transform* ball = MakeTarget("Ball", Vec3(0, 0, 10));
    VirtualCamera* cam = MakeCamera("Aim", Vec3(0, 10, 0), 10);
    cam->SetLookAt(ball);
    Step();
    const Vec3 forward = Forward(brainObject->GetTransform().Rotation());
    ExpectNear(forward, glm::normalize(Vec3(0, -10, 10)));
    ExpectNear(Up(brainObject->GetTransform().Rotation()), glm::normalize(Vec3(0, 10, 10)));

    cam->EditLens().dutch = 90;
    Step(3);  // the roll is applied once, not again every frame
    const Quat r = brainObject->GetTransform().Rotation();
    ExpectNear(Forward(r), glm::normalize(Vec3(0, -10, 10)));
    // The roll turns about the view axis, so forward stays put and up ends along the x axis. The
    // absolute value accepts either direction.
    EXPECT_NEAR(std::fabs(glm::dot(Up(r), Vec3(1, 0, 0))), 1.0f, 1e-4);
    EXPECT_EQ(brain->CurrentLens().dutch, 90);
}

TEST_F(VirtualCameras, DampingClosesNinetyNinePercentOfTheGapInTheDampingTime) {
    Transform* ball = MakeTarget("Ball", Vec3(0));
    VirtualCamera* cam = MakeCamera("Soft", Vec3(0), 10);
    cam->SetFollow(ball);
    cam->SetFollowOffset(Vec3(0));
    cam->SetPositionDamping(Vec3(1.0f, 0.0f, 0.5f));
    Step();  // first frame snaps
    ExpectNear(View(), Vec3(0));
    ball->SetPosition(Vec3(10, 10, 10));
    // Ten frames make 0.5 s. The share left is 0.01 to the power of time over damping: 0.1 on x,
    // leaving 1 of 10 units, and 0.01 on z, leaving 0.1.
    Step(static_cast<int>(std::lround(0.5f / Dt)));
    EXPECT_NEAR(View().x, 10 - 10 * 0.1f, 1e-3);  // half the damping time: sqrt(1%) left
    EXPECT_NEAR(View().y, 10, 1e-5);              // no damping on y
    EXPECT_NEAR(View().z, 10 - 10 * 0.01f, 1e-3);
    // frame-rate independent
    EXPECT_NEAR(VirtualCamera::DampRemaining(0.1f, 1.0f),
                std::pow(VirtualCamera::DampRemaining(0.05f, 1.0f), 2.0f), 1e-6);
}

TEST_F(VirtualCameras, ANewDampingOrFrameTimeTakesEffectAtTheNextFrame) {
    Transform* ball = MakeTarget("Ball", Vec3(0));
    VirtualCamera* cam = MakeCamera("Soft", Vec3(0), 10);
    cam->SetFollow(ball);
    cam->SetFollowOffset(Vec3(0));
    cam->SetPositionDamping(Vec3(1.0f));
    Step();  // first frame snaps
    ball->SetPosition(Vec3(10, 0, 0));
    // Each row: damping (seconds, all axes) and frame time for one frame, then the share of the
    // gap that frame leaves: 1% after the damping time, so exp(ln(0.01) * dt / damping).
    struct Row {
        float damping;
        float dt;
    };
    // From row to row at most one of the two values changes, so a decay factor remembered for only
    // one of them would show up. The first row leaves about 79.4% of the gap, so the view stands
    // near x = 2.06.
    const Row rows[] = {{1.0f, Dt}, {1.0f, Dt}, {0.25f, Dt}, {0.25f, 0.2f}, {0.25f, 0.2f}, {2.0f, 0.2f},
                        {2.0f, Dt}};
    float gap = 10.0f;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "damping " << r.damping << ", frame " << r.dt);
        cam->SetPositionDamping(Vec3(r.damping));
        // Called on the world directly because Step has a fixed frame time.
        world.RunFrames(1, r.dt);
        gap *= std::exp(std::log(0.01f) * r.dt / r.damping);
        EXPECT_NEAR(View().x, 10.0f - gap, 1e-3f);
    }
}

TEST_F(VirtualCameras, ForcedPositionHoldsAndDampingContinuesFromThere) {
    VirtualCamera* still = MakeCamera("Still", Vec3(1, 1, 1), 10);
    Step();
    const Quat turned = AngleAxis(30, Vec3(0, 1, 0));
    // With no follow target nothing pulls this camera away, so the forced pose must still stand
    // after a frame.
    still->ForceCameraPosition(Vec3(5, 6, 7), turned);
    Step();
    ExpectNear(View(), Vec3(5, 6, 7));
    EXPECT_NEAR(Angle(brainObject->GetTransform().Rotation(), turned), 0, 1e-2);

    Transform* ball = MakeTarget("Ball", Vec3(0));
    VirtualCamera* soft = MakeCamera("Soft", Vec3(0), 20);
    soft->SetFollow(ball);
    soft->SetFollowOffset(Vec3(0));
    soft->SetPositionDamping(Vec3(1.0f));
    brain->SetDefaultBlend({BlendStyle::Cut, 0});
    Step();
    soft->ForceCameraPosition(Vec3(100, 0, 0), Quat(1, 0, 0, 0));
    // One frame at a damping of 1 s leaves about 79% of the 100 units, so the view is near x = 79.
    Step();
    EXPECT_GT(View().x, 50.0f);  // eased from the forced spot, not snapped back to the target
    EXPECT_LT(View().x, 100.0f);
}

TEST_F(VirtualCameras, WarpedTargetKeepsTheFramingWithoutDampingAcross) {
    Transform* ball = MakeTarget("Ball", Vec3(0));
    VirtualCamera* cam = MakeCamera("Soft", Vec3(0), 10);
    cam->SetFollow(ball);
    cam->SetFollowOffset(Vec3(0, 0, -5));
    cam->SetPositionDamping(Vec3(2.0f));
    Step();
    ball->SetPosition(Vec3(0, 0, 1000));
    // The delta must match the jump just made. Without this call the damping would treat it as
    // ordinary motion, and one frame would bring the camera only to about z = 104.
    cam->OnTargetObjectWarped(ball, Vec3(0, 0, 1000));
    Step();
    ExpectNear(View(), Vec3(0, 0, 995));
}

TEST_F(VirtualCameras, CameraThatSatOutSnapsToItsTargetWhenItComesBack) {
    Transform* ball = MakeTarget("Ball", Vec3(0));
    VirtualCamera* a = MakeCamera("A", Vec3(0), 10);
    VirtualCamera* b = MakeCamera("B", Vec3(0), 5);
    b->SetFollow(ball);
    b->SetFollowOffset(Vec3(0));
    b->SetPositionDamping(Vec3(5.0f));
    brain->SetDefaultBlend({BlendStyle::Cut, 0});
    Step();
    ball->SetPosition(Vec3(40, 0, 0));
    // Camera b has the lower priority and sits out these frames while its target is already away.
    // If it then eased from its old place, its first frame would cover only about 1.8 of the 40
    // units.
    Step(3);
    a->SetPriority(0);
    Step();
    ExpectNear(View(), Vec3(40, 0, 0));
}

}  // namespace
}  // namespace Engine::Testing
