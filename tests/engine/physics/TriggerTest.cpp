#include "tests/engine/physics/PhysicsScene.h"

using namespace Engine;
using PhysicsTest::Listener;
using Lines = std::vector<std::string>;

namespace {

class TriggerTest : public PhysicsTest::PhysicsScene {
protected:
    // A kinematic ball on the road and a trigger box 2 m ahead of it, both listening.
    void SetUp() override {
        gate = Box("Gate", Vec3(0, 0.5f, 2), Vec3(1, 1, 0.5f), true);
        gateLog = gate->AddComponent<Listener>();
        ball = Sphere("Ball", Vec3(0, 0.5f, 0), 0.25f);
        ballBody = Body(ball, true, false);
        ballLog = ball->AddComponent<Listener>();
    }
    GameObject* gate = nullptr;
    GameObject* ball = nullptr;
    Rigidbody* ballBody = nullptr;
    Listener* gateLog = nullptr;
    Listener* ballLog = nullptr;
};

// The ball passes through the gate in 0.1 m steps, moved either by MovePosition or, as the spline
// follower does it, by setting its Transform in Update.
TEST_F(TriggerTest, KinematicBallPassingThroughGetsOneEnterAndOneExit) {
    for (bool byMovePosition : {true, false}) {
        SCOPED_TRACE(byMovePosition ? "MovePosition" : "Transform");
        gateLog->log.clear();
        ballLog->log.clear();
        ballBody->SetPosition(Vec3(0, 0.5f, 0));
        Steps(1);
        int insideSteps = 0;
        for (int i = 1; i <= 40; ++i) {
            const Vec3 p(0, 0.5f, 0.1f * static_cast<float>(i) + 0.05f);
            if (byMovePosition)
                ballBody->MovePosition(p);
            else
                ball->GetTransform().SetPosition(p);
            Steps(1);
            // Overlap while |z - 2| < 0.25 + 0.25.
            if (std::fabs(p.z - 2.0f) < 0.5f - 1e-4f) ++insideSteps;
        }
        EXPECT_EQ(gateLog->Changes(), (Lines{"TriggerEnter:Ball", "TriggerExit:Ball"}));
        EXPECT_EQ(ballLog->Changes(), (Lines{"TriggerEnter:Gate", "TriggerExit:Gate"}));
        // Stays on every step after the entering one while still inside.
        EXPECT_EQ(gateLog->Count("TriggerStay:Ball"), insideSteps - 1);
        EXPECT_GT(insideSteps, 5);
    }
}

TEST_F(TriggerTest, DisablingEitherSideWhileInsideSendsExitOnceAndReenablingEntersAgain) {
    struct Case {
        const char* name;
        bool disableGate;  // else the ball's collider
    };
    for (const Case& c : {Case{"gate collider", true}, Case{"ball collider", false}}) {
        SCOPED_TRACE(c.name);
        ballBody->SetPosition(Vec3(0, 0.5f, 2));
        Steps(2);
        ASSERT_EQ(gateLog->Count("TriggerEnter:Ball"), 1);
        gateLog->log.clear();
        ballLog->log.clear();

        Collider* off = c.disableGate ? static_cast<Collider*>(gate->GetComponent<BoxCollider>())
                                      : static_cast<Collider*>(ball->GetComponent<SphereCollider>());
        off->SetEnabled(false);
        // The exit is sent at once, to both objects (both are still active).
        EXPECT_EQ(gateLog->log, (Lines{"TriggerExit:Ball"}));
        EXPECT_EQ(ballLog->log, (Lines{"TriggerExit:Gate"}));
        Steps(3);
        EXPECT_EQ(gateLog->log, (Lines{"TriggerExit:Ball"}));
        EXPECT_EQ(PhysicsWorld().TriggerPairCount(), 0u);

        off->SetEnabled(true);
        Steps(1);
        EXPECT_EQ(gateLog->Changes(), (Lines{"TriggerExit:Ball", "TriggerEnter:Ball"}));
        // Leave for the next case.
        ballBody->SetPosition(Vec3(0, 0.5f, -5));
        Steps(1);
        gateLog->log.clear();
        ballLog->log.clear();
    }
}

TEST_F(TriggerTest, DestroyingOneSideSendsExitToTheSurvivorOnly) {
    ballBody->SetPosition(Vec3(0, 0.5f, 2));
    Steps(1);
    ASSERT_EQ(ballLog->Changes(), (Lines{"TriggerEnter:Gate"}));
    Destroy(gate);
    Steps(1);  // the gate is freed at the end of this frame
    EXPECT_EQ(ballLog->Changes(), (Lines{"TriggerEnter:Gate", "TriggerExit:Gate"}));
    Steps(3);
    EXPECT_EQ(ballLog->Count("TriggerExit:Gate"), 1);
    EXPECT_EQ(PhysicsWorld().TriggerPairCount(), 0u);
}

TEST_F(TriggerTest, DeactivatingTheBallObjectTellsOnlyTheGate) {
    ballBody->SetPosition(Vec3(0, 0.5f, 2));
    Steps(1);
    ball->SetActive(false);
    EXPECT_EQ(gateLog->Changes(), (Lines{"TriggerEnter:Ball", "TriggerExit:Ball"}));
    EXPECT_EQ(ballLog->Changes(), (Lines{"TriggerEnter:Gate"}));  // inactive objects hear nothing
}

TEST_F(TriggerTest, DisablingTheColliderFromInsideItsOwnEnterCallbackEndsThePairCleanly) {
    // What a breakable does: it switches its trigger off as soon as something enters.
    gateLog->onTriggerEnter = [this](Listener&, Collider&) {
        gate->GetComponent<BoxCollider>()->SetEnabled(false);
    };
    ballBody->SetPosition(Vec3(0, 0.5f, 2));
    Steps(3);
    EXPECT_EQ(gateLog->Changes(), (Lines{"TriggerEnter:Ball", "TriggerExit:Ball"}));
    // The ball's side heard neither half: its enter had not been sent when the pair ended.
    EXPECT_EQ(ballLog->Changes(), Lines{});
}

TEST_F(TriggerTest, StaticCollidersNeverTriggerEachOther) {
    GameObject* other = Box("Other", Vec3(0, 0.5f, 2), Vec3(1), false);
    auto* otherLog = other->AddComponent<Listener>();
    Steps(3);
    EXPECT_TRUE(otherLog->log.empty());
    EXPECT_TRUE(gateLog->log.empty());
}

TEST_F(TriggerTest, ChildColliderReportsToItsOwnObjectAndToTheBodyObject) {
    // The ball's trigger sphere sits on a child, its body on the parent.
    GameObject* child = Object("BallTrigger", Vec3(0), &ball->GetTransform());
    child->GetTransform().SetLocalPosition(Vec3(0, 0, 0));
    child->AddComponent<SphereCollider>(0.25f)->SetIsTrigger(true);
    auto* childLog = child->AddComponent<Listener>();
    ball->GetComponent<SphereCollider>()->SetEnabled(false);
    ballBody->SetPosition(Vec3(0, 0.5f, 2));
    Steps(1);
    EXPECT_EQ(childLog->Changes(), (Lines{"TriggerEnter:Gate"}));
    EXPECT_EQ(ballLog->Changes(), (Lines{"TriggerEnter:Gate"}));
    EXPECT_EQ(gateLog->Changes(), (Lines{"TriggerEnter:BallTrigger"}));
    EXPECT_EQ(child->GetComponent<SphereCollider>()->AttachedRigidbody(), ballBody);
}

TEST_F(TriggerTest, IgnoredLayersDoNotTrigger) {
    gate->SetLayer(8);
    ball->SetLayer(9);
    Physics::IgnoreLayerCollision(8, 9);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    ballBody->SetPosition(Vec3(0, 0.5f, 2));
    Steps(2);
    EXPECT_TRUE(gateLog->log.empty());
    Physics::IgnoreLayerCollision(8, 9, false);
    Steps(1);
    EXPECT_EQ(gateLog->Changes(), (Lines{"TriggerEnter:Ball"}));
}

TEST_F(TriggerTest, StaticTriggerThatMovesIsFoundWhereItIsNow) {
    gate->GetTransform().SetPosition(Vec3(40, 0.5f, 0));
    Steps(1);
    ballBody->SetPosition(Vec3(40, 0.5f, 0));
    Steps(1);
    EXPECT_EQ(gateLog->Changes(), (Lines{"TriggerEnter:Ball"}));
    // Growing the gate's box is seen too: the ball moves away but stays inside the bigger box.
    gate->GetComponent<BoxCollider>()->SetSize(Vec3(10, 1, 10));
    ballBody->SetPosition(Vec3(43, 0.5f, 3));
    Steps(1);
    EXPECT_EQ(gateLog->Changes(), (Lines{"TriggerEnter:Ball"}));
    EXPECT_EQ(gateLog->Count("TriggerStay:Ball"), 1);
}

}  // namespace
