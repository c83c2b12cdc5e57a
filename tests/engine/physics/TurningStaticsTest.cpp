// Static colliders moved by their Transforms every step (turning obstacles, obstacles carried by a
// moving parent): whatever the physics world keeps of them, queries and contacts must see exactly
// the shape their placement gives.
#include <cstring>
#include <functional>

#include "tests/engine/physics/PhysicsScene.h"

using namespace Engine;

namespace {

class TurningStaticsTest : public PhysicsTest::PhysicsScene {
protected:
    // Rays across the area the bar sweeps, from every side; each is cast through the physics world
    // and against the bar alone, which builds its shape afresh from its Transform.
    void ExpectQueriesSeeBarAsPlaced(const Collider& bar, const char* when) {
        SCOPED_TRACE(when);
        for (int i = -8; i <= 8; ++i) {
            const float at = 0.4f * static_cast<float>(i);
            const Vec3 origins[] = {Vec3(at, 0.1f, -5.0f), Vec3(-5.0f, 0.1f, at), Vec3(at, 5.0f, 0.3f * at)};
            const Vec3 dirs[] = {Vec3(0, 0, 1), Vec3(1, 0, 0), Vec3(0, -1, 0)};
            for (int k = 0; k < 3; ++k) {
                RaycastHit viaWorld, alone;
                const bool hitWorld = Physics::Raycast(origins[k] + centre, dirs[k], viaWorld, 9.0f);
                const bool hitAlone = bar.Raycast(origins[k] + centre, dirs[k], 9.0f, alone);
                ASSERT_EQ(hitWorld, hitAlone) << "ray " << i << "," << k;
                if (!hitWorld) continue;
                EXPECT_EQ(viaWorld.collider, &bar);
                // Bit for bit: the same shape gives the same hit.
                EXPECT_EQ(std::memcmp(&viaWorld.distance, &alone.distance, sizeof(float)), 0)
                    << viaWorld.distance << " vs " << alone.distance;
                EXPECT_EQ(viaWorld.normal, alone.normal);
            }
        }
    }
    Vec3 centre{0.0f};
};

TEST_F(TurningStaticsTest, QueriesSeeTheShapeEveryPlacementGives) {
    struct Case {
        const char* name;
        Vec3 barOffset;  // from its parent, which turns about Y and may travel along X
        float turnPerStep;
        float travelPerStep;
    };
    const Case cases[] = {
        {"turning about its own origin", Vec3(0.0f), 7.0f, 0.0f},
        {"on a turning parent, off centre", Vec3(1.5f, 0.0f, 0.0f), 11.0f, 0.0f},
        {"carried along by a travelling parent", Vec3(0.0f), 5.0f, 0.35f},
        {"off centre on a travelling, turning parent", Vec3(0.0f, 0.0f, 1.0f), 13.0f, 0.6f},
    };
    float away = 0.0f;  // each case far from the others
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        away += 200.0f;
        GameObject* pivot = Object("Pivot", Vec3(0.0f, 0.0f, away));
        GameObject* barObject = world.CreateObject("Bar", &pivot->GetTransform());
        barObject->GetTransform().SetLocalPosition(c.barOffset);
        auto* bar = barObject->AddComponent<BoxCollider>(Vec3(4.0f, 0.5f, 0.5f));
        // Some other static colliders around, filed in the same cells.
        for (int i = 0; i < 6; ++i) {
            GameObject* post = Object("Post", Vec3(-6.0f + 2.5f * static_cast<float>(i), 0.0f, away + 6.0f));
            post->AddComponent<BoxCollider>(Vec3(0.5f));
        }
        for (int step = 0; step < 40; ++step) {
            Transform& t = pivot->GetTransform();
            t.SetLocalRotation(t.LocalRotation() * AngleAxis(c.turnPerStep, Vec3(0, 1, 0)));
            t.SetPosition(t.Position() + Vec3(c.travelPerStep, 0.0f, 0.0f));
            Steps(1);
            centre = t.Position();
            // Rays that cross the bar every few steps, and others that may not; all must agree.
            if (step % 3 == 0) ExpectQueriesSeeBarAsPlaced(*bar, "after a step");
        }
    }
}

// Queries between steps see the colliders as the last step left them, even when the bar turned
// or changed size since.
TEST_F(TurningStaticsTest, QueriesBetweenStepsSeeTheLastStepsShape) {
    GameObject* barObject = Object("Bar", Vec3(0.0f));
    auto* bar = barObject->AddComponent<BoxCollider>(Vec3(4.0f, 0.5f, 0.5f));
    Steps(1);
    struct Change {
        const char* name;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"turned again", [&] { barObject->GetTransform().SetRotation(AngleAxis(70.0f, Vec3(0, 1, 0))); }},
        {"resized", [&] { bar->SetSize(Vec3(4.0f, 0.5f, 1.5f)); }},
        {"moved off centre", [&] { bar->SetCenter(Vec3(0.0f, 0.0f, 1.0f)); }},
    };
    float angle = 0.0f;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        angle += 10.0f;
        barObject->GetTransform().SetRotation(AngleAxis(angle, Vec3(0, 1, 0)));
        Steps(1);  // it turned during this step, and nothing has asked for its shape since
        const Vec3 origin(1.5f, 0.1f, -5.0f), dir(0, 0, 1);
        RaycastHit asStepped;
        ASSERT_TRUE(bar->Raycast(origin, dir, 20.0f, asStepped));
        change.apply();
        RaycastHit now;
        ASSERT_TRUE(Physics::Raycast(origin, dir, now, 20.0f));
        EXPECT_EQ(now.distance, asStepped.distance);
        PhysicsWorld().SyncTransforms();
        RaycastHit fresh, expected;
        const bool hitFresh = bar->Raycast(origin, dir, 20.0f, expected);
        EXPECT_TRUE(!hitFresh || expected.distance != asStepped.distance) << "the change shows nowhere";
        ASSERT_EQ(Physics::Raycast(origin, dir, fresh, 20.0f), hitFresh);
        if (hitFresh) {
            EXPECT_EQ(fresh.distance, expected.distance);
        }
        barObject->GetTransform().SetRotation(Quat(1, 0, 0, 0));
        bar->SetSize(Vec3(4.0f, 0.5f, 0.5f));
        bar->SetCenter(Vec3(0.0f));
        Steps(1);
    }
}

// A paddle turning about its middle sweeps into a ball at rest near its end: the ball hears the hit
// at the step the paddle reaches it and is knocked away, though nothing asked for the paddle's
// shape while it turned far from everything.
TEST_F(TurningStaticsTest, ATurningPaddleHitsTheBallItSweepsInto) {
    Box("Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(40.0f, 1.0f, 40.0f));
    GameObject* paddle = Box("Paddle", Vec3(0.0f, 0.5f, 0.0f), Vec3(6.0f, 1.0f, 0.4f));
    GameObject* ball = Sphere("Ball", Vec3(2.5f, 0.5f, -1.0f), 0.5f);
    Body(ball);
    auto* log = ball->AddComponent<PhysicsTest::Listener>();
    Steps(10);  // the ball settles on the ground
    int hitAt = -1;
    float angle = 0.0f;
    for (int step = 0; step < 60 && hitAt < 0; ++step) {
        angle += 3.0f;
        paddle->GetTransform().SetRotation(AngleAxis(angle, Vec3(0, 1, 0)));
        Steps(1);
        if (log->Count("CollisionEnter:Paddle") > 0) hitAt = step;
    }
    ASSERT_GE(hitAt, 0) << "the paddle never touched the ball";
    // The paddle (half length 3, half thickness 0.2) turns its +X end towards the ball (radius 0.5,
    // centre 2.69 from the pivot): they meet between 6 and 9 degrees.
    EXPECT_GE(angle, 7.0f);
    EXPECT_LE(angle, 12.0f);
    const Vec3 before = ball->GetTransform().Position();
    for (int i = 0; i < 10; ++i) {
        angle += 3.0f;
        paddle->GetTransform().SetRotation(AngleAxis(angle, Vec3(0, 1, 0)));
        Steps(1);
    }
    EXPECT_GT(glm::length(ball->GetTransform().Position() - before), 0.05f) << "the ball was not pushed";
}

}  // namespace
