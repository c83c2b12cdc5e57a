/*
 * Checks the velocity that an explosion push gives a rigidbody: how it fades with distance, scales
 * with the force mode and tilts upwards, and that a kinematic body ignores it. Each test places
 * small blocks, pushes them, runs at least one fixed step and only then reads the velocities.
 * Gravity is zero throughout, so a measured speed comes from the push alone.
 */
#include "tests/engine/physics/PhysicsScene.h"

using namespace Engine;

namespace {

class ExplosionTest : public PhysicsTest::PhysicsScene {
protected:
    void SetUp() override { Physics::SetGravity(Vec3(0)); }  // only the explosion moves them

    Rigidbody* Block(const Vec3& p) {
        GameObject* go = Box("Block", p, Vec3(0.2f));
        return Body(go);
    }
};

TEST_F(ExplosionTest, PushesAwayFromTheCentreWeakerWithDistanceAndNotBeyondTheRadius) {
    struct Case {
        Vec3 position;
        float expectedSpeed;  // force 10, radius 5, applied as a velocity change: 10 * (1 - d / 5)
    };
    const Vec3 centre(0, 1, 0);
    // Distances are taken from the centre at height 1: (0, 1, -2) lies 2 away and gets 10 * (1 - 2
    // / 5) = 6, while (-3, 1, 4) lies sqrt(9 + 16) = 5 away and gets nothing.
    const Case cases[] = {
        {Vec3(1, 1, 0), 8.0f}, {Vec3(0, 1, -2), 6.0f},
        {Vec3(0, 4, 0), 4.0f}, {Vec3(-3, 1, 4), 0.0f},  // at the radius
        {Vec3(6, 1, 0), 0.0f},                          // beyond it
    };
    std::vector<Rigidbody*> bodies;
    for (const Case& c : cases) {
        Rigidbody* rb = Block(c.position);
        rb->AddExplosionForce(10.0f, centre, 5.0f, 0.0f, ForceMode::VelocityChange);
        bodies.push_back(rb);
    }
    Steps(1);
    for (size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        const Vec3 v = bodies[i]->Velocity();
        EXPECT_NEAR(glm::length(v), cases[i].expectedSpeed, 1e-3f);
        // A block that got no push has zero velocity, and normalising that would give NaN.
        if (cases[i].expectedSpeed > 0.0f) {
            const Vec3 away = glm::normalize(cases[i].position - centre);
            EXPECT_GT(glm::dot(glm::normalize(v), away), 0.9999f);
        }
    }
    EXPECT_EQ(bodies.back()->GetTransform().Position(), cases[4].position);  // untouched
}

TEST_F(ExplosionTest, ForceModesScaleWithMassAndStep) {
    struct Case {
        ForceMode mode;
        float mass;
        float expectedSpeed;  // force 10 at distance 1 of radius 2: 5 before the mode's scaling
    };
    // Mass divides Impulse and Force, and the step length multiplies Acceleration and Force: at
    // mass 4 and a 0.02 s step, Force gives 5 / 4 * 0.02 = 0.025.
    const Case cases[] = {
        {ForceMode::VelocityChange, 4.0f, 5.0f},
        {ForceMode::Impulse, 4.0f, 1.25f},
        {ForceMode::Acceleration, 4.0f, 5.0f * Step},
        {ForceMode::Force, 4.0f, 5.0f / 4.0f * Step},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = Block(Vec3(0, 0, 1) + Vec3(10.0f * static_cast<float>(&c - cases), 0, 0));
        rb->SetMass(c.mass);
        // The centre sits 1 m behind the block on Z, so the whole push shows up in Velocity().z.
        rb->AddExplosionForce(10.0f, rb->GetTransform().Position() - Vec3(0, 0, 1), 2.0f, 0.0f, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->Velocity().z, c.expectedSpeed, 1e-5f) << static_cast<int>(c.mode);
    }
}

TEST_F(ExplosionTest, UpwardsModifierTiltsThePushUpAndABodyAtTheCentreGoesUp) {
    // Same spot to the side of the explosion: with the modifier the push gains an upward part while
    // its strength (set by the true distance) stays.
    Rigidbody* flat = Block(Vec3(2, 0, 0));
    Rigidbody* lifted = Block(Vec3(2, 0, 30));
    Rigidbody* atCentre = Block(Vec3(0, 0, 60));
    flat->AddExplosionForce(10.0f, Vec3(0, 0, 0), 4.0f, 0.0f, ForceMode::VelocityChange);
    lifted->AddExplosionForce(10.0f, Vec3(0, 0, 30), 4.0f, 1.0f, ForceMode::VelocityChange);
    // At zero distance there is no direction to push along, so the full 10 goes straight up.
    atCentre->AddExplosionForce(10.0f, Vec3(0, 0, 60), 4.0f, 0.0f, ForceMode::VelocityChange);
    Steps(1);
    EXPECT_NEAR(flat->Velocity().y, 0.0f, 1e-5f);
    // At half the radius the strength is 10 * (1 - 2 / 4) = 5, and its upward share is 5 /
    // sqrt(5), about 2.24.
    EXPECT_GT(lifted->Velocity().y, 1.0f);
    EXPECT_NEAR(glm::length(lifted->Velocity()), glm::length(flat->Velocity()), 1e-4f);
    // Direction from (0, -1) to (2, 0): (2, 1) normalised.
    EXPECT_NEAR(lifted->Velocity().y / lifted->Velocity().x, 0.5f, 1e-4f);
    EXPECT_NEAR(atCentre->Velocity().y, 10.0f, 1e-4f);
    EXPECT_NEAR(atCentre->Velocity().x, 0.0f, 1e-6f);
}

TEST_F(ExplosionTest, KinematicBodiesIgnoreForces) {
    Rigidbody* rb = Block(Vec3(1, 0, 0));
    rb->SetIsKinematic(true);
    rb->AddExplosionForce(10.0f, Vec3(0), 5.0f, 0.0f, ForceMode::VelocityChange);
    rb->AddForce(Vec3(100, 0, 0), ForceMode::Impulse);
    // A second step would also show a push that was held back and applied late.
    Steps(2);
    EXPECT_EQ(rb->GetTransform().Position(), Vec3(1, 0, 0));
    EXPECT_EQ(rb->Velocity(), Vec3(0));
}

}  // namespace
