/*
 * Runs a ball along a spline through the player rig and checks how crashes, bumps, glass hits,
 * pauses and starts change its speed. The tests set off an effect on BallLocomotion, let the world
 * run for a chosen time, then read both the ball's own speeds and the SplineFollower that carries
 * it, since the two have to agree. The waiting times are picked around the length of the crash
 * push and of the recovery after it, so a change to those settings moves what the checks see. The
 * crash tests need CreatePlayer and StartRun before the crash.
 */
#include <cmath>

#include "PlayerTestRig.h"

namespace PlayerTests {
namespace {

using Engine::SplineDirection;
using VantorCore::GameState;

// Adds nothing to the rig; it gives these tests a suite of their own and a base that CrashRecovery
// can extend with parameters.
class BallLocomotionTest : public PlayerRig {};

TEST_F(BallLocomotionTest, FrontCrashThrowsBackThenRecoversTheCruisingSpeed) {
    CreatePlayer();
    StartRun();
    RunSeconds(1.0f);
    Game::BallLocomotion* l = Locomotion();
    int started = 0, completed = 0;
    // Declared after the counters, so it is destroyed before the two ints that the lambdas hold by
    // reference.
    Engine::Subscriptions subs;
    subs += player->GetBallManager()->OnCrashStarted.Connect([&] { ++started; });
    subs += player->GetBallManager()->OnCrashComplete.Connect([&] { ++completed; });
    const double before = holderFollower->GetDistance();

    l->PlayFrontCrashSequence(false);
    // Half of the 0.3 s push. VirtualMoveSpeed carries the sign, while MoveSpeed gives the size
    // alone and the follower's direction tells the way. The push begins at -0.25 x 25 = -6.25, so
    // a speed below that shows it building up.
    RunSeconds(0.15f);
    EXPECT_EQ(holderFollower->direction, SplineDirection::Backward);
    EXPECT_LT(l->VirtualMoveSpeed(), -6.25f);
    EXPECT_GT(l->MoveSpeed(), 6.25f);
    EXPECT_LT(l->TurnSpeed(), 0.0f);  // the spin reverses with the speed
    EXPECT_LT(holderFollower->GetDistance(), before);
    EXPECT_EQ(completed, 0);

    RunSeconds(0.2f);  // past the 0.3 s push: the recovery has begun
    // OnCrashComplete fires when the push ends, not when the speed has settled: at 0.35 s it has
    // been heard once while the ball is still faster than 16.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(holderFollower->direction, SplineDirection::Forward);
    EXPECT_GT(l->MoveSpeed(), 16.0f);

    // This makes 1.45 s since the crash. Both speeds must be back, and the completed count must
    // still be 1, so settling does not announce the crash a second time.
    RunSeconds(1.1f);
    EXPECT_FLOAT_EQ(l->MoveSpeed(), 16.0f);
    EXPECT_FLOAT_EQ(l->TurnSpeed(), 14.0f);
    EXPECT_FALSE(l->IsCrashing());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(holderFollower->followSpeed, 16.0f);
}

struct RecoveryCase {
    const char* name;
    float cruising;          // the speed when the crash starts (a side road's, a booster's, the default)
    bool back;               // a back crash instead of a front one
    bool secondCrash;        // another crash 0.1 s into the first
    float handedMidway;      // a speed handed to the ball during the recovery (0: none)
    float expected;
};

// WithParamInterface is used instead of TestWithParam because the rig already brings in the
// ::testing::Test base, which a test class may have once only.
class CrashRecovery : public BallLocomotionTest, public ::testing::WithParamInterface<RecoveryCase> {};

// A crash eases back to the speed the ball was cruising at, not to the default: a side road's or a
// booster's speed survives it, and a speed handed over while it recovers is where it settles.
TEST_P(CrashRecovery, SettlesAtTheCruisingSpeed) {
    const RecoveryCase& c = GetParam();
    CreatePlayer();
    StartRun();
    Game::BallLocomotion* l = Locomotion();
    // The bonus speed and one frame put c.cruising in place before the crash, so that it is the
    // speed to return to.
    player->ApplyBonusSpeed(c.cruising);
    world->Frame(Frame);
    c.back ? l->PlayBackCrashAnimation() : l->PlayFrontCrashSequence(false);
    // The second crash hits while the ball moves at push speed. If that speed were taken for the
    // cruising one, the ball would settle there instead of at the 24 it had before the first
    // crash.
    if (c.secondCrash) {
        RunSeconds(0.1f);
        l->PlayFrontCrashSequence(false);
    }
    RunSeconds(0.5f);  // past the push: recovering
    // The next step depends on this: a speed handed over after the recovery had ended would be an
    // ordinary speed change and would show nothing about recovering.
    ASSERT_TRUE(l->IsCrashing());
    if (c.handedMidway > 0) player->ApplyBonusSpeed(c.handedMidway);
    RunSeconds(1.2f);
    EXPECT_FALSE(l->IsCrashing());
    EXPECT_FLOAT_EQ(l->MoveSpeed(), c.expected);
    EXPECT_FLOAT_EQ(holderFollower->followSpeed, c.expected);
    EXPECT_EQ(holderFollower->direction, SplineDirection::Forward);
}

// In the last row the ball cruises at 24 but is handed 16 during the recovery, so it must end at
// 16. The lambda makes the test names from the name field, and gtest needs those to be unique and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, CrashRecovery,
    ::testing::Values(RecoveryCase{"DefaultSpeed", 16, false, false, 0, 16},
                      RecoveryCase{"SideRoadSpeed", 24, false, false, 0, 24},
                      RecoveryCase{"BackCrashOnABooster", 24, true, false, 0, 24},
                      RecoveryCase{"CrashDuringACrashKeepsTheFirstSpeed", 24, false, true, 0, 24},
                      RecoveryCase{"BackOnTheMainRoadWhileRecovering", 24, false, false, 16, 16}),
    [](const auto& tp) { return std::string(tp.param.name); });

// The count shows whether the first push was dropped: had it run on beside the second, both would
// have ended within the 2 s and OnCrashComplete would have been heard twice.
TEST_F(BallLocomotionTest, SecondCrashRestartsThePushAndOnlyOneRecoveryFollows) {
    CreatePlayer();
    StartRun();
    Game::BallLocomotion* l = Locomotion();
    int completed = 0;
    Engine::Subscriptions subs;
    subs += l->OnCrashComplete.Connect([&] { ++completed; });
    l->PlayFrontCrashSequence(false);
    RunSeconds(0.1f);
    l->PlayFrontCrashSequence(false);
    world->Frame(Frame);
    // Started again from -0.25 x 25, not from where the first push had got to.
    EXPECT_GT(l->VirtualMoveSpeed(), -10.0f);
    RunSeconds(2.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(l->MoveSpeed(), 16.0f);
}

// Passing true leaves out the recovery: after the push, movement is disabled, the follower is
// halted at speed 0 and OnCrashComplete is not raised. The checks at 0.5 s and 1.1 s lie on either
// side of the 1 s push.
TEST_F(BallLocomotionTest, CrashWithoutRecoveryStaysStopped) {
    CreatePlayer();
    StartRun();
    Game::BallLocomotion* l = Locomotion();
    int completed = 0;
    Engine::Subscriptions subs;
    subs += l->OnCrashComplete.Connect([&] { ++completed; });
    l->PlayFrontCrashSequence(true);
    RunSeconds(0.5f);
    EXPECT_TRUE(l->MovementEnabled());  // the push lasts the bonus recovery time (1 s)
    RunSeconds(0.6f);
    EXPECT_FALSE(l->MovementEnabled());
    EXPECT_FALSE(holderFollower->follow);
    EXPECT_EQ(holderFollower->followSpeed, 0.0f);
    EXPECT_EQ(completed, 0);
}

TEST_F(BallLocomotionTest, BackCrashShovesForwardAndRecovers) {
    CreatePlayer();
    StartRun();
    Game::BallLocomotion* l = Locomotion();
    int completed = 0;
    Engine::Subscriptions subs;
    subs += l->OnCrashComplete.Connect([&] { ++completed; });
    l->PlayBackCrashAnimation();
    // Unlike a front crash, this one leaves the follower's direction Forward and lifts the virtual
    // speed above 16 instead of turning it negative.
    RunSeconds(0.25f);
    EXPECT_EQ(holderFollower->direction, SplineDirection::Forward);
    EXPECT_GT(l->VirtualMoveSpeed(), 16.0f);
    RunSeconds(1.2f);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(l->MoveSpeed(), 16.0f);
}

TEST_F(BallLocomotionTest, BumpDuringABumpEndsAtTheFirstRestHeight) {
    CreatePlayer();
    StartRun();
    Engine::Transform* visual = player->GetTransform().Find("Visual");
    const float rest = visual->LocalPosition().y;
    Locomotion()->PlayBumpAnimation();
    RunSeconds(0.05f);
    const float midHop = visual->LocalPosition().y;
    EXPECT_GT(midHop, rest + 0.1f);
    Locomotion()->PlayBumpAnimation();  // the second hop starts from the rest height
    RunSeconds(0.05f);
    // Measured from midHop, the second hop could rise beyond rest + 0.5 and leave the ball hanging
    // above its place, so both the top and the final height are compared with rest.
    EXPECT_LE(visual->LocalPosition().y, rest + 0.5f + 1e-4f);
    RunSeconds(0.3f);
    EXPECT_NEAR(visual->LocalPosition().y, rest, 1e-5f);
    EXPECT_FLOAT_EQ(Locomotion()->MoveSpeed(), 16.0f);  // a bump leaves the speed alone
}

TEST_F(BallLocomotionTest, GlassSlowsBrieflyThenRestoresTheSpeed) {
    CreatePlayer();
    StartRun();
    Game::BallLocomotion* l = Locomotion();
    player->GetBallManager()->PlayGlassHitAnimation();
    // The drop to a quarter of 16 is there straight after the call, before a frame has run.
    EXPECT_FLOAT_EQ(l->MoveSpeed(), 4.0f);
    world->Frame(Frame);
    EXPECT_LT(l->MoveSpeed(), 16.0f);
    RunSeconds(0.1f);
    EXPECT_FLOAT_EQ(l->MoveSpeed(), 16.0f);
    EXPECT_EQ(holderFollower->direction, SplineDirection::Forward);
}

// The spin divides by 2 pi r, so a radius of 0 would give an infinite or NaN angle, and a NaN in
// the rotation would spread to the ones computed from it. The rotation must therefore stay exactly
// as it was.
TEST_F(BallLocomotionTest, NoSpinWhileTheRadiusIsZero) {
    CreatePlayer();
    Game::BallLocomotion* l = Locomotion();
    ASSERT_EQ(l->Radius(), 0.0f);
    Engine::Transform* sphere = l->TargetTransform();
    const Engine::Quat before = sphere->LocalRotation();
    // Paused before the first start: the frame update spins, with no radius yet.
    state->ChangeGameState(GameState::Paused);
    RunSeconds(0.2f);
    const Engine::Quat after = sphere->LocalRotation();
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(std::isfinite(after[i]));
        EXPECT_EQ(after[i], before[i]);
    }
    EXPECT_EQ(l->VerticalRotationValue(), 0.0f);
    l->StartMovement(10.0f, 0.0f);
    RunSeconds(0.2f);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(std::isfinite(sphere->LocalRotation()[i]));
    EXPECT_EQ(l->VerticalRotationValue(), 0.0f);

    // Once started the ball spins at turn speed / (2 pi r) full turns per second.
    state->ChangeGameState(GameState::InGame);
    l->StartMovement();
    world->Frame(Frame);
    // With a radius of 1 this is 14 / 6.283, about 2.23 turns per second, times 360 for degrees:
    // about 802.
    EXPECT_NEAR(l->VerticalRotationValue(), 14.0f / (2.0f * Engine::Pi) * 360.0f, 1e-3f);
    EXPECT_NE(sphere->LocalRotation(), before);
}

// A turn speed of 0 is reported as it is until the ball starts; StartMovement(InGame) then
// replaces it by 15. The state passed in also decides whether the ball moves, so Finished leaves
// it disabled.
TEST_F(BallLocomotionTest, StartWithNoTurnSpeedUsesFifteen) {
    auto settings = std::make_shared<Game::BallSettings>();
    settings->ballTurnSpeed = 0.0f;
    Engine::GameObject* go = world->CreateObject("Enemy");
    world->BeginBuild();
    auto* follower = go->AddComponent<Engine::SplineFollower>();
    follower->SetSpline(road, 0.0);
    follower->follow = false;
    Engine::GameObject* ballObject = world->CreateObject("Ball", &go->GetTransform());
    auto* l = ballObject->AddComponent<Game::BallLocomotion>();
    l->SetBallSettings(settings);
    ballObject->AddComponent<Game::BallManager>();
    world->EndBuild();
    EXPECT_EQ(l->Follower(), follower);  // found on the parents
    EXPECT_EQ(l->TurnSpeed(), 0.0f);
    l->StartMovement(GameState::Finished);
    EXPECT_FALSE(l->MovementEnabled());
    l->StartMovement(GameState::InGame);
    EXPECT_TRUE(l->MovementEnabled());
    EXPECT_EQ(l->TurnSpeed(), 15.0f);
    EXPECT_TRUE(follower->follow);
}

TEST_F(BallLocomotionTest, EnemyStayingOnStartRollsSlowly) {
    Engine::GameObject* go = world->CreateObject("Enemy");
    world->BeginBuild();
    auto* follower = go->AddComponent<Engine::SplineFollower>();
    follower->SetSpline(road, 0.5);
    follower->follow = false;
    auto* l = go->AddComponent<Game::BallLocomotion>();
    l->stayOnStart = true;
    l->staySpeed = 2.0f;
    world->EndBuild();
    EXPECT_FLOAT_EQ(l->PositiveSpeed(), 8.0f);  // Enemy_Ball_Settings
    l->StartMovement(GameState::InGame);
    RunSeconds(1.0f);
    // The start at 0.5 corresponds to distance 100, and 1 s at staySpeed 2 adds 2. At the
    // settings' speed of 8 the ball would be near 108, far outside the tolerance.
    EXPECT_NEAR(follower->GetDistance(), 102.0, 0.1);
}

TEST_F(BallLocomotionTest, PauseHoldsTheFollower) {
    CreatePlayer();
    StartRun();
    RunSeconds(0.5f);
    state->ChangeGameState(GameState::Paused);
    world->Frame(Frame);
    // Read one frame after the change of state, so that the pause has taken hold before the
    // position is noted.
    const double distance = holderFollower->GetDistance();
    RunSeconds(0.5f);
    EXPECT_NEAR(holderFollower->GetDistance(), distance, 1e-6);
    state->ChangeGameState(GameState::InGame);
    RunSeconds(0.5f);
    // Half a second at 16 is 8 units; asking for more than 7 leaves room for a few frames of delay
    // on resuming.
    EXPECT_GT(holderFollower->GetDistance(), distance + 7.0);
}

TEST_F(BallLocomotionTest, DestroyingTheBallMidCrashLeavesNothingRunning) {
    CreatePlayer();
    StartRun();
    Locomotion()->PlayFrontCrashSequence(false);
    Locomotion()->PlayBumpAnimation();
    Locomotion()->PlayGlassAnimation();
    world->Frame(Frame);
    Engine::Destroy(&holder->GetGameObject());
    world->Frame(Frame);
    RunSeconds(0.5f);
    // The count is not tied to the ball, so a crash, bump or glass tween that outlived its target
    // would still show here.
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace PlayerTests
