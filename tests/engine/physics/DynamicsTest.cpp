/*
 * Steps small scenes and checks how rigid bodies move: integration, constraints, kinematic
 * targets, sleep and the scaling of colliders. Most tests build on the shared physics fixture, set
 * a body up, advance a number of fixed steps and then read its pose and velocity. The determinism
 * check instead builds a separate World for each run and compares the final poses byte by byte.
 */
#include <cstring>

#include "engine/core/Prefabs.h"
#include "tests/engine/physics/PhysicsScene.h"

using namespace Engine;
using PhysicsTest::Listener;

namespace {

class DynamicsTest : public PhysicsTest::PhysicsScene {};

// With the 0.02 s step, the first step gives a velocity of -0.1962 and a drop of 0.003924. Moving
// with the old velocity would leave the ball at 10 after that step.
TEST_F(DynamicsTest, GravityAndDragIntegrateSemiImplicitly) {
    GameObject* go = Sphere("Ball", Vec3(0, 10, 0), 0.5f);
    Rigidbody* rb = Body(go);
    Steps(1);
    // v = g dt, then x += v dt.
    EXPECT_FLOAT_EQ(rb->Velocity().y, -9.81f * Step);
    EXPECT_FLOAT_EQ(go->GetTransform().Position().y, 10.0f - 9.81f * Step * Step);

    rb->SetUseGravity(false);
    rb->SetVelocity(Vec3(1, 2, 3));
    Steps(10);
    EXPECT_EQ(rb->Velocity(), Vec3(1, 2, 3));  // no gravity, no drag: it keeps its velocity

    rb->SetDrag(1.0f);
    Steps(1);
    // Drag divides the velocity by 1 + drag * dt: 1 / 1.02 is about 0.98039. Multiplying by 1 -
    // drag * dt would give 0.98, which this tolerance rejects.
    EXPECT_NEAR(rb->Velocity().x, 1.0f / (1.0f + Step), 1e-6f);

    // Gravity changes after the body was created, and the next step must already use it.
    Physics::SetGravity(Vec3(0, 0, 5));
    rb->SetUseGravity(true);
    rb->SetDrag(0.0f);
    rb->SetVelocity(Vec3(0));
    Steps(1);
    EXPECT_NEAR(rb->Velocity().z, 5.0f * Step, 1e-6f);
}

TEST_F(DynamicsTest, ConstraintsFreezeTheirAxesExactly) {
    struct Case {
        const char* name;
        RigidbodyConstraints constraints;
        // True where the position must have changed by the end, false where it must be bit for bit
        // the starting value.
        bool moveX, moveY, moveZ;
    };
    const Case cases[] = {
        {"none", RigidbodyConstraints::None, true, true, true},
        {"freeze x", RigidbodyConstraints::FreezePositionX, false, true, true},
        {"freeze y and z", RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezePositionZ,
         true, false, false},
        {"freeze all", RigidbodyConstraints::FreezeAll, false, false, false},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bodies from earlier cases stay in the scene, so each case starts 10 m further along z,
        // out of their reach.
        const Vec3 start(0.3f, 5.0f, z += 10.0f);
        GameObject* go = Box(c.name, start, Vec3(1));
        Rigidbody* rb = Body(go);
        rb->SetConstraints(c.constraints);
        // Velocity and spin are set after the constraints, so the frozen axes must hold against
        // motion requested later as well as against the hit.
        rb->SetVelocity(Vec3(2, 0, 1));
        rb->AddTorque(Vec3(3, 2, 1), ForceMode::VelocityChange);
        // A second body knocks it sideways and around.
        GameObject* hammer = Sphere("Hammer", start + Vec3(-1.2f, 0.3f, 0), 0.4f);
        Rigidbody* hb = Body(hammer);
        hb->SetVelocity(Vec3(6, 0, 0));
        // The gap to the hammer is 1.2 - 0.5 - 0.4 = 0.3 m. At a closing speed of 4 m/s it is gone
        // in about 0.075 s, well within these 0.4 s.
        Steps(20);
        const Vec3 p = go->GetTransform().Position();
        // Exact comparison is intended: even a rounding-sized drift on a frozen axis fails.
        EXPECT_EQ(p.x != start.x, c.moveX);
        EXPECT_EQ(p.y != start.y, c.moveY);
        EXPECT_EQ(p.z != start.z, c.moveZ);
        // The other cases freeze positions only, so the torque must have turned their boxes.
        const bool rotationFrozen = c.constraints == RigidbodyConstraints::FreezeAll;
        EXPECT_EQ(go->GetTransform().Rotation() == Quat(1, 0, 0, 0), rotationFrozen);
        if (rotationFrozen) {
            EXPECT_EQ(rb->AngularVelocity(), Vec3(0));
        }
    }
}

TEST_F(DynamicsTest, FrozenRotationAxisKeepsThatComponentOfAngularVelocityAtZero) {
    GameObject* go = Box("Spinner", Vec3(0, 5, 0), Vec3(1));
    Rigidbody* rb = Body(go, false, false);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
    rb->AddTorque(Vec3(5, 5, 5), ForceMode::VelocityChange);
    Steps(5);
    EXPECT_EQ(rb->AngularVelocity().x, 0.0f);
    EXPECT_EQ(rb->AngularVelocity().z, 0.0f);
    EXPECT_GT(rb->AngularVelocity().y, 4.0f);
    // Turning about Y only keeps the box's up axis up.
    EXPECT_NEAR(go->GetTransform().Up().y, 1.0f, 1e-5f);
}

TEST_F(DynamicsTest, KinematicBodyFollowsMoveTargetsAndReportsItsVelocity) {
    GameObject* go = Sphere("Ball", Vec3(0), 0.5f);
    Rigidbody* rb = Body(go, true);
    rb->MovePosition(Vec3(0, 0, 1));
    rb->MoveRotation(AngleAxis(90.0f, Vec3(0, 1, 0)));
    EXPECT_EQ(go->GetTransform().Position(), Vec3(0));  // applied at the step, not before
    Steps(1);
    EXPECT_EQ(go->GetTransform().Position(), Vec3(0, 0, 1));
    // Velocity comes from the distance covered in the step: 1 m in 0.02 s is 50 m/s, and the
    // quarter turn gives about 78.5 rad/s.
    EXPECT_NEAR(rb->Velocity().z, 1.0f / Step, 1e-3f);
    EXPECT_NEAR(rb->AngularVelocity().y, Pi / 2.0f / Step, 1e-2f);
    // The targets were used up by the previous step. Without a new one the body stays put and its
    // reported velocity drops to zero.
    Steps(1);
    EXPECT_EQ(rb->Velocity(), Vec3(0));  // no move, no velocity
    EXPECT_EQ(rb->Position(), Vec3(0, 0, 1));
}

TEST_F(DynamicsTest, SleepingBodyStaysUntilWokenOrHit) {
    GameObject* go = Box("Sleeper", Vec3(0, 5, 0), Vec3(1));
    Rigidbody* rb = Body(go);
    rb->Sleep();
    Steps(10);
    EXPECT_TRUE(rb->IsSleeping());
    // Exactly the starting height: a sleeping body is not even moved by gravity.
    EXPECT_EQ(go->GetTransform().Position(), Vec3(0, 5, 0));
    rb->WakeUp();
    Steps(1);
    EXPECT_LT(go->GetTransform().Position().y, 5.0f);
    // A sleeper is also woken by something moving into it.
    rb->Sleep();
    GameObject* ball = Sphere("Ball", Vec3(-2, 5, 0), 0.5f);
    Rigidbody* bb = Body(ball, false, false);
    bb->SetVelocity(Vec3(10, 0, 0));
    // The ball has 2 - 0.5 - 0.5 = 1 m to cover at 10 m/s, about five steps, which leaves the rest
    // for the push to show.
    Steps(10);
    EXPECT_FALSE(rb->IsSleeping());
    EXPECT_GT(go->GetTransform().Position().x, 0.1f);
}

TEST_F(DynamicsTest, ColliderScaleFollowsTheTransform) {
    GameObject* go = Object("Scaled", Vec3(1, 2, 3));
    // Uneven and partly negative on purpose: sizes must use the absolute scale, while the centre
    // keeps the sign, so y = 2 + 1 * -3 = -1.
    go->GetTransform().SetLocalScale(Vec3(2, -3, 1));
    auto* s = go->AddComponent<SphereCollider>(0.5f);
    s->SetCenter(Vec3(0, 1, 0));
    EXPECT_FLOAT_EQ(s->BuildShape().radius, 1.5f);        // 0.5 x max |scale|
    EXPECT_NEAR(s->BuildShape().center.y, -1.0f, 1e-6f);  // the centre scales too
    auto* b = go->AddComponent<BoxCollider>(Vec3(1, 1, 1));
    const Bounds bb = b->GetBounds();
    EXPECT_NEAR(bb.Size().x, 2.0f, 1e-5f);
    EXPECT_NEAR(bb.Size().y, 3.0f, 1e-5f);
    auto* c = go->AddComponent<CapsuleCollider>(0.5f, 4.0f, 2);  // along Z, radius scales by max(|x|,|y|)
    const detail::WorldShape cs = c->BuildShape();
    EXPECT_FLOAT_EQ(cs.radius, 1.5f);
    // p0 and p1 are the ends of the inner segment, so both caps come off the height: 4 - 2 * 1.5 =
    // 1.
    EXPECT_NEAR(glm::distance(cs.p0, cs.p1), 4.0f - 3.0f, 1e-5f);
    EXPECT_EQ(c->AttachedRigidbody(), nullptr);
}

// Blocks flying apart from an explosion over a ground, a ball rolling through them: two identical
// runs end in identical poses, bit for bit.
std::vector<float> RunScene() {
    // A new world per call keeps one run's bodies and contacts out of the next.
    World world;
    GameObject* ground = world.CreateObject("Ground");
    ground->GetTransform().SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>(Vec3(40, 1, 40));
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            GameObject* go = world.CreateObject("Block");
            go->GetTransform().SetPosition(
                Vec3(static_cast<float>(i) - 1.5f, 0.5f + static_cast<float>(j), 0));
            // Slightly smaller than the 1 m grid spacing, so neighbours start 0.02 m apart instead
            // of touching.
            go->AddComponent<BoxCollider>(Vec3(0.98f));
            bodies.push_back(go->AddComponent<Rigidbody>());
        }
    GameObject* ball = world.CreateObject("Ball");
    ball->GetTransform().SetPosition(Vec3(0.2f, 0.5f, -6));
    ball->AddComponent<SphereCollider>(0.5f);
    Rigidbody* ballBody = ball->AddComponent<Rigidbody>();
    ballBody->SetVelocity(Vec3(0, 0, 8));
    bodies.push_back(ballBody);
    // In this half second the ball covers at most about 4 m of its way from z = -6, so it has not
    // reached the blocks when the explosion goes off.
    world.RunFrames(30, 1.0f / 60.0f);
    for (Rigidbody* rb : bodies)
        rb->AddExplosionForce(6.0f, Vec3(0, 0.5f, -1), 8.0f, 1.0f, ForceMode::VelocityChange);
    world.RunFrames(120, 1.0f / 60.0f);
    std::vector<float> out;
    // Seven floats per body in creation order, the ball last. Index 2 is therefore the first
    // block's z, which starts at 0 and which the caller uses to see that the blocks moved.
    for (Rigidbody* rb : bodies) {
        const Vec3 p = rb->GetTransform().Position();
        const Quat q = rb->GetTransform().Rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

TEST(PhysicsDeterminism, TwoIdenticalRunsGiveIdenticalPoses) {
    const std::vector<float> a = RunScene();
    const std::vector<float> b = RunScene();
    // Must stop the test on a mismatch, since the comparison below reads a.size() floats from both
    // buffers.
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes is stricter than comparing floats: 0.0 and -0.0 would count as different.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // And something did happen: the blocks are no longer in their grid.
    EXPECT_GT(std::fabs(a[2]), 0.5f);
}

}  // namespace
