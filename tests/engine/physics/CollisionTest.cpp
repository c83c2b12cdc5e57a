#include "tests/engine/physics/PhysicsScene.h"

using namespace Engine;
using PhysicsTest::Listener;
using Lines = std::vector<std::string>;

namespace {

class CollisionTest : public PhysicsTest::PhysicsScene {
protected:
    // A static ground box whose top face is at y = 0.
    void SetUp() override {
        ground = Box("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
        groundLog = ground->AddComponent<Listener>();
    }
    GameObject* ground = nullptr;
    Listener* groundLog = nullptr;
};

TEST_F(CollisionTest, FallingBallTouchesTheTopFaceAndRestsWithoutSinking) {
    GameObject* ball = Sphere("Ball", Vec3(1, 2, -1), 0.5f);
    Rigidbody* body = Body(ball);
    auto* log = ball->AddComponent<Listener>();
    Steps(150);  // 3 s: long enough to land and settle

    ASSERT_GE(log->collisions.size(), 2u);
    EXPECT_EQ(log->log.front(), "CollisionEnter:Ground");
    EXPECT_EQ(log->Count("CollisionEnter:Ground"), 1);
    EXPECT_EQ(log->Count("CollisionExit:Ground"), 0);
    EXPECT_GT(log->Count("CollisionStay:Ground"), 100);

    const Collision& first = log->collisions.front();
    EXPECT_EQ(first.collider, ground->GetComponent<BoxCollider>());
    EXPECT_EQ(first.rigidbody, nullptr);
    ASSERT_EQ(first.contacts.size(), 1u);
    const ContactPoint& cp = first.contacts[0];
    EXPECT_NEAR(cp.point.y, 0.0f, 0.05f);  // on the ground's top face...
    EXPECT_NEAR(cp.point.x, 1.0f, 1e-3f);  // ...right under the ball
    EXPECT_NEAR(cp.point.z, -1.0f, 1e-3f);
    EXPECT_NEAR(cp.normal.y, 1.0f, 1e-5f);  // pointing at the ball
    EXPECT_LE(cp.separation, 0.0f);
    EXPECT_GT(first.relativeVelocity.y, 3.0f);  // the ground comes up at the ball at landing speed
    EXPECT_GT(first.impulse.y, 0.0f);           // and pushes it up

    // The ground heard the same collision from its side.
    ASSERT_FALSE(groundLog->collisions.empty());
    EXPECT_EQ(groundLog->log.front(), "CollisionEnter:Ball");
    EXPECT_EQ(groundLog->collisions.front().rigidbody, body);
    EXPECT_NEAR(groundLog->collisions.front().contacts[0].normal.y, -1.0f, 1e-5f);

    // At rest on the face: no deeper than the solver's small slop, no bounce left.
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.01f);
    EXPECT_GE(ball->GetTransform().Position().y, 0.49f);
    EXPECT_NEAR(body->Velocity().y, 0.0f, 0.05f);
    EXPECT_NEAR(ball->GetTransform().Position().x, 1.0f, 1e-3f);

    // Lifted off, it leaves once.
    body->SetPosition(Vec3(1, 5, -1));
    body->SetVelocity(Vec3(0));
    Steps(2);
    EXPECT_EQ(log->Count("CollisionExit:Ground"), 1);
    EXPECT_TRUE(log->collisions.back().contacts.empty());
}

// Each shape dropped flat onto the ground comes to rest with its lowest point on the top face.
TEST_F(CollisionTest, EveryShapeComesToRestOnTheGround) {
    struct Case {
        const char* name;
        std::function<void(GameObject*)> add;
        float restHeight;  // of the object's origin
    };
    const Case cases[] = {
        {"sphere", [](GameObject* go) { go->AddComponent<SphereCollider>(0.3f); }, 0.3f},
        {"box", [](GameObject* go) { go->AddComponent<BoxCollider>(Vec3(1.0f, 0.4f, 0.6f)); }, 0.2f},
        {"standing capsule", [](GameObject* go) { go->AddComponent<CapsuleCollider>(0.25f, 1.0f, 1); }, 0.5f},
        {"lying capsule", [](GameObject* go) { go->AddComponent<CapsuleCollider>(0.25f, 1.5f, 0); }, 0.25f},
        {"scaled box",
         [](GameObject* go) {
             go->GetTransform().SetLocalScale(Vec3(2.0f, 0.5f, 2.0f));
             go->AddComponent<BoxCollider>(Vec3(1.0f));
         },
         0.25f},
    };
    float x = -8.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Object(c.name, Vec3(x, 1.5f, 0));
        x += 4.0f;
        c.add(go);
        Rigidbody* rb = Body(go);
        // Standing shapes would topple with the slightest asymmetry; hold them upright.
        rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
        Steps(150);
        EXPECT_NEAR(go->GetTransform().Position().y, c.restHeight, 0.012f);
        EXPECT_LT(glm::length(rb->Velocity()), 0.05f);
        Destroy(go);
        Steps(1);
    }
}

TEST_F(CollisionTest, BoxesDroppedOnEachOtherStack) {
    GameObject* lower = Box("Lower", Vec3(0, 0.6f, 0), Vec3(1));
    GameObject* upper = Box("Upper", Vec3(0.1f, 1.8f, 0), Vec3(1));
    Body(lower);
    Body(upper);
    auto* upperLog = upper->AddComponent<Listener>();
    Steps(200);
    EXPECT_NEAR(lower->GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(upper->GetTransform().Position().y, 1.5f, 0.04f);
    EXPECT_EQ(upperLog->Count("CollisionEnter:Lower"), 1);
    // Face on face: the manifold has the four corners of the overlap.
    const Collision& last = upperLog->collisions.back();
    EXPECT_EQ(last.contacts.size(), 4u);
    for (const ContactPoint& cp : last.contacts) {
        EXPECT_NEAR(cp.point.y, 1.0f, 0.04f);
        EXPECT_NEAR(cp.normal.y, 1.0f, 1e-3f);
    }
}

TEST_F(CollisionTest, KinematicBodyPushesDynamicOnesAndIsNotPushedBack) {
    GameObject* pusher = Box("Pusher", Vec3(-2, 0.5f, 0), Vec3(1));
    Rigidbody* pb = Body(pusher, true, false);
    GameObject* block = Box("Block", Vec3(0, 0.5f, 0), Vec3(1));
    Rigidbody* bb = Body(block);
    auto* pusherLog = pusher->AddComponent<Listener>();
    for (int i = 1; i <= 60; ++i) {
        pb->MovePosition(Vec3(-2.0f + 0.05f * static_cast<float>(i), 0.5f, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher->GetTransform().Position().x, 1.0f, 1e-4f);  // exactly where it was put
    EXPECT_GT(block->GetTransform().Position().x, 1.9f);            // shoved ahead of it
    EXPECT_NEAR(pb->Velocity().x, 2.5f, 1e-3f);                     // 0.05 m per 0.02 s
    // The block may slide ahead and be caught again; every touch begins with an enter.
    EXPECT_GE(pusherLog->Count("CollisionEnter:Block"), 1);
    EXPECT_GE(pusherLog->Count("CollisionEnter:Block"), pusherLog->Count("CollisionExit:Block"));
    EXPECT_GT(bb->Velocity().x, 0.0f);
}

TEST_F(CollisionTest, KinematicAgainstStaticReportsOnlyWhenAskedTo) {
    GameObject* wall = Box("Wall", Vec3(0, 1, 5), Vec3(4, 2, 0.5f));
    auto* wallLog = wall->AddComponent<Listener>();
    GameObject* ball = Sphere("Ball", Vec3(0, 0.5f, 5), 0.4f);
    Body(ball, true, false);
    Steps(2);
    EXPECT_TRUE(wallLog->log.empty());
    PhysicsWorld().SetContactPairsMode(ContactPairsMode::EnableKinematicStaticPairs);
    Steps(2);
    EXPECT_EQ(wallLog->Changes(), (Lines{"CollisionEnter:Ball"}));
    EXPECT_EQ(ball->GetTransform().Position(), Vec3(0, 0.5f, 5));  // reported, never pushed
}

TEST_F(CollisionTest, IgnoredLayersFallThrough) {
    GameObject* ball = Sphere("Ball", Vec3(0, 1, 0), 0.5f);
    ball->SetLayer(3);
    Body(ball);
    Physics::IgnoreLayerCollision(0, 3);
    Steps(50);
    EXPECT_LT(ball->GetTransform().Position().y, -2.0f);
}

TEST_F(CollisionTest, BouncinessMakesAFastBallBounce) {
    GameObject* ball = Sphere("Ball", Vec3(0, 3, 0), 0.5f);
    ball->GetComponent<SphereCollider>()->SetBounciness(1.0f);
    ground->GetComponent<BoxCollider>()->SetBounciness(1.0f);
    Rigidbody* rb = Body(ball);
    float maxUp = 0.0f;
    for (int i = 0; i < 60; ++i) {
        Steps(1);
        maxUp = std::max(maxUp, rb->Velocity().y);
    }
    EXPECT_GT(maxUp, 5.0f);  // it hit at about 6.3 m/s and came back up at nearly that
}

}  // namespace
