// The ball's physics mode: the sideways push of the swerves, the round trip from the spline to a
// free body and back onto the spline within the steering's bounds, and railway zones switching it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/spline/SplinePositioner.h"
#include "game/input/HorizontalSwerveSettings.h"
#include "game/level/PlayerDetector.h"
#include "game/level/RailwayZone.h"
#include "game/player/PlayerPhysicHandler.h"
#include "tests/game/player/PlayerTestRig.h"

namespace {

using Engine::Vec3;
using Game::PlayerPhysicHandler;

// The rig's ball with a body, its two spheres and the handler, rolling on a flat slab under the road.
class PhysicsRig : public PlayerTests::PlayerRig {
protected:
    void SetUp() override {
        PlayerRig::SetUp();
        // Centred half a unit below zero with a height of 1, the slab has its top at y = 0. It
        // reaches 10 to each side of the road and from z = -100 to 300.
        auto* slab = world->CreateObject("Slab")->AddComponent<Engine::BoxCollider>(Vec3(20, 1, 400));
        slab->SetCenter(Vec3(0, -0.5f, 100));
        settings = std::make_shared<Game::HorizontalSwerveSettings>();
        settings->minDistanceToMove = 0.01f;
        settings->minSwerveDelta = 1.0f;
    }

    void BuildBall(Engine::GameObject& root) override {
        // The base must build first: the lookups below need the locomotion, the steering
        // controller and the CameraTarget child it adds. The settings made in SetUp must exist by
        // now as well, because the handler takes them here.
        PlayerRig::BuildBall(root);
        body = root.AddComponent<Engine::Rigidbody>();
        // The ball starts in spline mode, where its transform is driven from outside, so the body
        // must not react to forces.
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        // The two spheres have the same size and place, and one is enabled at a time: this one on
        // the spline, the other while the body is free. Centred 0.5 above the root with radius
        // 0.5, they touch the ground exactly at the root's height, so a rolling ball has y near 0.
        triggerSphere = root.AddComponent<Engine::SphereCollider>(0.5f);
        triggerSphere->SetCenter(Vec3(0, 0.5f, 0));
        collisionSphere = root.AddComponent<Engine::SphereCollider>(0.5f);
        collisionSphere->SetCenter(Vec3(0, 0.5f, 0));
        // Without friction the slab doesn't drag on the velocity the handler gives the ball.
        collisionSphere->SetFriction(0.0f);
        collisionSphere->SetEnabled(false);
        handler = root.AddComponent<PlayerPhysicHandler>();
        handler->mRigidbody = body;
        handler->collisionSphere = collisionSphere;
        handler->triggerSphere = triggerSphere;
        handler->horizontalSwerveSettings = settings;
        handler->ballLocomotion = root.GetComponent<Game::BallLocomotion>();
        auto* ballController = root.GetComponent<Game::HorizontalSwerveInputController>();
        handler->playerController = ballController;
        // The link goes both ways: the handler listens to the controller's swerves, and the
        // controller knows the handler.
        ballController->SetPhysicHandler(handler);
        Engine::Transform* camTarget = root.GetTransform().Find("CameraTarget");
        handler->cameraTarget = camTarget;
        handler->cameraTargetController =
            camTarget->GetGameObject().GetComponent<Game::HorizontalSwerveInputController>();
    }

    void CreateAndRecord() {
        CreatePlayer();
        // Connected once the ball exists, so the record holds just the switches a test causes.
        links += player->OnPhysicModeChanged.Connect([this](bool on) { modes.push_back(on); });
    }
    void TearDown() override {
        // The links go before the base tears down the world that holds the player they are
        // connected to.
        links.Clear();
        PlayerRig::TearDown();
    }

    Game::HorizontalSwerveInputController* BallController() const { return player->PlayerController(); }

    std::shared_ptr<Game::HorizontalSwerveSettings> settings;
    Engine::Rigidbody* body = nullptr;
    Engine::SphereCollider* triggerSphere = nullptr;
    Engine::SphereCollider* collisionSphere = nullptr;
    PlayerPhysicHandler* handler = nullptr;
    // Mode switches in order, true for free and false for back on the spline; one clean round trip
    // reads {true, false}.
    std::vector<bool> modes;
    Engine::Subscriptions links;
};

TEST_F(PhysicsRig, TheBallStartsOnTheSplineWithItsSampleFollower) {
    CreateAndRecord();
    EXPECT_TRUE(handler->IsInitialized());
    EXPECT_EQ(PlayerPhysicHandler::Instance(), handler);
    EXPECT_FALSE(handler->InPhysicMode());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_TRUE(triggerSphere->Enabled());
    EXPECT_FALSE(collisionSphere->Enabled());
    ASSERT_NE(handler->SampleFollower(), nullptr);
    EXPECT_EQ(handler->SampleFollower()->GetGameObject().Name(), "SampleFollower");
    EXPECT_EQ(handler->SampleFollower()->GetSpline(), road);
    EXPECT_EQ(handler->Follower(), holderFollower);
}

struct PushCase {
    const char* name;
    std::vector<std::pair<bool, float>> swerves;  // (right?, pixels) in order
    float expectedX;
};

class SwervePush : public PhysicsRig, public ::testing::WithParamInterface<PushCase> {};

TEST_P(SwervePush, SetsTheSidewaysVelocityFromTheLastSwerve) {
    CreateAndRecord();
    // The signals are fired directly, without touches or frames, so the push must be computed
    // inside the handlers.
    for (const auto& [right, pixels] : GetParam().swerves)
        (right ? BallController()->OnSwerveRight : BallController()->OnSwerveLeft).Invoke(pixels);
    // Ten pixels to the right give 0.01 x 10 x 20 = 2. A later swerve replaces the push instead of
    // adding to it, so 10 and then 4 pixels give 0.01 x 4 x 20 = 0.8, not 2.8.
    EXPECT_NEAR(handler->LeftRightDir().x, GetParam().expectedX, 1e-5f);
    EXPECT_NEAR(handler->LeftRightDir().z, 0.0f, 1e-5f);
}

// The road runs along world z: k x d x 20 to the right, with k = 0.01.
INSTANTIATE_TEST_SUITE_P(
    Table, SwervePush,
    ::testing::Values(PushCase{"RightTenPixels", {{true, 10}}, 2.0f},
                      PushCase{"LeftTenPixels", {{false, 10}}, -2.0f},
                      PushCase{"LeftRightAfterRightReplacesIt", {{true, 10}, {false, 10}}, -2.0f},
                      PushCase{"TheLatestSizeCounts", {{true, 10}, {true, 4}}, 0.8f}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(PhysicsRig, AHeldOrLiftedFingerStopsThePush) {
    CreateAndRecord();
    BallController()->OnSwerveRight.Invoke(10.0f);
    BallController()->OnHoldingAndNotSwerving.Invoke();
    EXPECT_EQ(handler->LeftRightDir(), Vec3(0.0f));
    // Swerving again makes the push non-zero, so the check after the ended touch can't pass on the
    // zero left by the hold.
    BallController()->OnSwerveLeft.Invoke(10.0f);
    BallController()->OnEndedTouch.Invoke();
    EXPECT_EQ(handler->LeftRightDir(), Vec3(0.0f));
}

TEST_F(PhysicsRig, RoundTripFromTheSplineToAFreeBodyAndBackWithinTheBound) {
    CreateAndRecord();
    holderFollower->SetDistance(20.0);
    StartRun();
    // The percent is read right after the switch and before any frame runs, which makes it the
    // value the follower must keep while the ball is free.
    const double percentAtEntry = [&] {
        player->ChangePhysicModeStatus(true);
        return holderFollower->GetPercent();
    }();
    EXPECT_TRUE(player->InPhysicMode());
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_FALSE(body->UseGravity()) << "the handler's own gravity pulls it";
    EXPECT_TRUE(collisionSphere->Enabled());
    EXPECT_FALSE(triggerSphere->Enabled());
    EXPECT_FALSE(holderFollower->follow);

    const Vec3 start = player->GetTransform().Position();
    BallController()->OnSwerveRight.Invoke(10.0f);
    RunSeconds(0.5f);
    const Vec3 free = player->GetTransform().Position();
    // 16 m/s for 0.5 s is 8 m, and the swerve's 2 m/s sideways over the same time is 1 m. The
    // margins cover the stepping of the simulation.
    EXPECT_NEAR(free.z - start.z, 8.0f, 0.8f) << "along the road at the ball's 16 m/s";
    EXPECT_NEAR(free.x - start.x, 1.0f, 0.2f) << "2 m/s to the right";
    EXPECT_GT(free.y, -0.05f) << "it rolls on what lies under it";
    EXPECT_LT(free.y, 0.3f);
    EXPECT_DOUBLE_EQ(holderFollower->GetPercent(), percentAtEntry)
        << "the follower waits while the ball is free";
    EXPECT_NEAR(handler->VelocityDir().z, 16.0f, 1e-3f);

    // Pushed 3 m out with a bound of 2: it comes back onto the spline at 2.
    BallController()->SetXBound(2.0f);
    // Only x is changed; y and z stay where the ball rolled to, so the return should land at
    // distance free.z on the straight road.
    player->GetTransform().SetPosition(Vec3(3.0f, free.y, free.z));
    player->ChangePhysicModeStatus(false);
    EXPECT_FALSE(player->InPhysicMode());
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_TRUE(triggerSphere->Enabled());
    EXPECT_FALSE(collisionSphere->Enabled());
    EXPECT_TRUE(holderFollower->follow);
    EXPECT_NEAR(holderFollower->GetDistance(), free.z, 1e-2)
        << "the follower jumps to the ball's place on the road";
    // The whole local position is compared: x is cut from 3 to the bound of 2, and any height or
    // forward offset from the free ride is gone.
    EXPECT_LT(glm::distance(player->GetTransform().LocalPosition(), Vec3(2.0f, 0, 0)), 1e-5f);
    EXPECT_EQ(modes, (std::vector<bool>{true, false}));

    // The ball rolls on along the spline from there.
    RunSeconds(0.1f);
    EXPECT_NEAR(player->GetTransform().LocalPosition().x, 2.0f, 1e-5f);
    // 0.1 s at 16 m/s is about 1.6 m, so passing 1 m proves the follower is moving again.
    EXPECT_GT(holderFollower->GetDistance(), free.z + 1.0);
}

TEST_F(PhysicsRig, RailwayZonesSwitchTheModeOnContact) {
    CreateAndRecord();
    // Builds one zone at the given distance on the road; the flag decides whether touching it
    // frees the ball or returns it to the spline. The trigger box is 10 wide and spans y from -1
    // to 5, so a ball steered to the side still hits it.
    auto gate = [&](double at, bool enter) {
        Engine::GameObject* go = world->CreateObject(enter ? "RailsIn" : "RailsOut");
        auto* positioner = go->AddComponent<Engine::SplinePositioner>();
        positioner->SetSpline(road);
        positioner->SetDistance(at);
        auto* box = go->AddComponent<Engine::BoxCollider>(Vec3(10, 6, 0.6f));
        box->SetCenter(Vec3(0, 2, 0));
        box->SetIsTrigger(true);
        auto* detector = go->AddComponent<Game::PlayerDetector>();
        detector->positioner = positioner;
        detector->distanceToEnable = -1.0f;
        auto* zone = go->AddComponent<Game::RailwayZone>();
        zone->isEnter = enter;
        zone->playerDetector = detector;
    };
    gate(10.0, true);
    gate(30.0, false);
    StartRun();
    state->ChangeGameState(VantorCore::GameState::InGame);
    bool sawFree = false;
    for (int i = 0; i < 150; ++i) {
        world->Frame(PlayerTests::Frame);
        // The free ride lasts only from the gate at 10 to the one at 30, so the flag has to
        // remember it; by the end of the loop the mode is off again.
        sawFree = sawFree || player->InPhysicMode();
    }
    EXPECT_TRUE(sawFree);
    EXPECT_EQ(modes, (std::vector<bool>{true, false})) << "each gate switches once";
    EXPECT_FALSE(player->InPhysicMode());
    EXPECT_TRUE(holderFollower->follow);
    EXPECT_GT(holderFollower->GetDistance(), 35.0) << "back on the spline and rolling on past the rails";
    EXPECT_LE(std::abs(player->GetTransform().LocalPosition().x), BallController()->XBound());
}

TEST_F(PhysicsRig, ABallThatFallsOffTheRoadIsPutBackOnIt) {
    CreateAndRecord();
    holderFollower->SetDistance(20.0);
    StartRun();
    player->ChangePhysicModeStatus(true);
    // At x = 15 the ball is past the slab's edge at 10 and already below its top, so nothing can
    // stop the fall.
    player->GetTransform().SetPosition(Vec3(15.0f, -4.0f, 30.0f));  // beside the slab, falling
    // The test never asks for the way back; within this time the handler has to notice the fall
    // and leave the physics mode on its own.
    RunSeconds(0.1f);
    EXPECT_FALSE(player->InPhysicMode());
    EXPECT_LE(std::abs(player->GetTransform().LocalPosition().x), BallController()->XBound());
    // The ball was placed at z = 30, and 0.1 s at 16 m/s adds at most about 1.6, so the follower
    // should be between 30 and 31.6, with some slack on both sides.
    EXPECT_GE(holderFollower->GetDistance(), 29.5) << "where it left the road, rolling on from there";
    EXPECT_LE(holderFollower->GetDistance(), 32.5);
}

}  // namespace
