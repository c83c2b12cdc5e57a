#include <functional>

#include "tests/engine/physics/PhysicsScene.h"

using namespace Engine;

namespace {

class QueryTest : public PhysicsTest::PhysicsScene {
protected:
    // Along +Z from the origin: a sphere at 5, a trigger box at 8, a box at 12, a capsule at 20, on a
    // road of 2,000 static triggers off to the side (so the grid has something to sift).
    void SetUp() override {
        sphere = Sphere("Sphere", Vec3(0, 0, 5), 1.0f);
        trigger = Box("Trigger", Vec3(0, 0, 8), Vec3(2, 2, 1), true);
        box = Box("Box", Vec3(0, 0, 12), Vec3(2, 2, 2));
        capsule = Object("Capsule", Vec3(0, 0, 20));
        capsule->AddComponent<CapsuleCollider>(0.5f, 3.0f, 1);
        for (int i = 0; i < 2000; ++i)
            Box("Clutter", Vec3(10, 0, 0.25f * static_cast<float>(i)), Vec3(0.5f), true);
        Steps(1);
    }
    GameObject *sphere = nullptr, *trigger = nullptr, *box = nullptr, *capsule = nullptr;
};

TEST_F(QueryTest, RaycastHitsTheNearestWithDistanceAndNormal) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 2), hit, 100.0f));  // direction need not be unit
    EXPECT_EQ(hit.collider, sphere->GetComponent<SphereCollider>());
    EXPECT_NEAR(hit.distance, 4.0f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-5f);
    EXPECT_EQ(hit.rigidbody, nullptr);

    // Out of reach: a short ray misses.
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), 3.9f));
    // From inside a collider the ray does not see that collider.
    ASSERT_TRUE(Physics::Raycast(Vec3(0, 0, 5), Vec3(0, 0, 1), hit, 100.0f));
    EXPECT_EQ(hit.collider, trigger->GetComponent<BoxCollider>());
}

TEST_F(QueryTest, TriggersAndLayersFilterHits) {
    sphere->SetLayer(5);
    struct Case {
        const char* name;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        GameObject* expected;
        float distance;
    };
    const Case cases[] = {
        {"all", Physics::AllLayers, QueryTriggerInteraction::Collide, sphere, 4.0f},
        {"sphere's layer masked out", ~(1u << 5), QueryTriggerInteraction::Collide, trigger, 7.5f},
        {"triggers ignored", ~(1u << 5), QueryTriggerInteraction::Ignore, box, 11.0f},
        {"only layer 5", 1u << 5, QueryTriggerInteraction::Ignore, sphere, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100.0f, c.mask, c.triggers));
        EXPECT_EQ(&hit.collider->GetGameObject(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
    }
    // The global switch decides for UseGlobal.
    Physics::SetQueriesHitTriggers(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100.0f, ~(1u << 5)));
    EXPECT_EQ(&hit.collider->GetGameObject(), box);
    // Layer 2 is left out of the default mask.
    box->SetLayer(Physics::IgnoreRaycastLayer);
    ASSERT_TRUE(
        Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, 100.0f, Physics::DefaultRaycastLayers & ~(1u << 5)));
    EXPECT_EQ(&hit.collider->GetGameObject(), capsule);
    EXPECT_NEAR(hit.distance, 19.5f, 1e-4f);
}

TEST_F(QueryTest, RaycastAllListsEveryHitNearestFirst) {
    const auto hits = Physics::RaycastAll(Vec3(0), Vec3(0, 0, 1), 100.0f, Physics::AllLayers,
                                          QueryTriggerInteraction::Collide);
    ASSERT_EQ(hits.size(), 4u);
    const float expected[] = {4.0f, 7.5f, 11.0f, 19.5f};
    for (size_t i = 0; i < hits.size(); ++i) EXPECT_NEAR(hits[i].distance, expected[i], 1e-4f);
    EXPECT_EQ(&hits[3].collider->GetGameObject(), capsule);
}

TEST_F(QueryTest, RaysHitBoxesFromEverySideAndRotatedBoxes) {
    struct Case {
        Vec3 origin, dir, normal;
        float distance;
    };
    // The box at z = 12 is 2 m wide.
    const Case cases[] = {
        {Vec3(5, 0, 12), Vec3(-1, 0, 0), Vec3(1, 0, 0), 4.0f},
        {Vec3(0, -3, 12), Vec3(0, 1, 0), Vec3(0, -1, 0), 2.0f},
        {Vec3(0, 0, 16), Vec3(0, 0, -1), Vec3(0, 0, 1), 3.0f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.dir, hit, 50.0f, Physics::AllLayers,
                                     QueryTriggerInteraction::Ignore));
        EXPECT_EQ(&hit.collider->GetGameObject(), box);
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
        EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0.0f, 1e-5f);
    }
    // Turned 45 degrees about Y, its corner faces the ray at sqrt(2) from the centre.
    box->GetTransform().SetRotation(AngleAxis(45.0f, Vec3(0, 1, 0)));
    Physics::SyncTransforms();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(5, 0, 12), Vec3(-1, 0, 0), hit, 50.0f));
    EXPECT_NEAR(hit.distance, 5.0f - std::sqrt(2.0f), 1e-4f);
}

TEST_F(QueryTest, SphereCastStopsWhereTheSphereFirstTouches) {
    struct Case {
        const char* name;
        Vec3 origin;
        float radius;
        GameObject* expected;
        float distance;
        Vec3 point;
    };
    const Case cases[] = {
        // Head on into the sphere: touches at 5 - 1 - 0.5.
        {"sphere", Vec3(0), 0.5f, sphere, 3.5f, Vec3(0, 0, 4)},
        // Passing 1.2 m beside the sphere's centre: a ray misses, a 0.5 m sphere still grazes it.
        {"grazing", Vec3(1.2f, 0, 0), 0.5f, sphere, 5.0f - std::sqrt(1.5f * 1.5f - 1.2f * 1.2f), Vec3(0)},
        // Past the sphere, beside the box's edge: the rounded edge of the box is what it meets.
        {"box edge", Vec3(1.3f, 0, 9.5f), 0.5f, box, 11.0f - 9.5f - std::sqrt(0.25f - 0.09f), Vec3(1, 0, 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_TRUE(Physics::SphereCast(c.origin, c.radius, Vec3(0, 0, 1), hit, 100.0f, Physics::AllLayers,
                                        QueryTriggerInteraction::Ignore));
        EXPECT_EQ(&hit.collider->GetGameObject(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        if (c.point != Vec3(0)) {
            EXPECT_NEAR(glm::distance(hit.point, c.point), 0.0f, 1e-4f);
        }
        EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-5f);
    }
    // A sphere too far to the side passes everything.
    RaycastHit hit;
    EXPECT_FALSE(Physics::SphereCast(Vec3(3, 0, 0), 0.5f, Vec3(0, 0, 1), hit, 100.0f));
}

TEST_F(QueryTest, OverlapAndCheckSphere) {
    const auto near = Physics::OverlapSphere(Vec3(0, 0, 6.6f), 1.0f);
    // Reaching z 5.6 to 7.6: the sphere (up to z 6) and the trigger box (from z 7.5).
    ASSERT_EQ(near.size(), 2u);
    EXPECT_EQ(&near[0]->GetGameObject(), sphere);
    EXPECT_EQ(&near[1]->GetGameObject(), trigger);
    EXPECT_EQ(
        Physics::OverlapSphere(Vec3(0, 0, 6.6f), 1.0f, Physics::AllLayers, QueryTriggerInteraction::Ignore)
            .size(),
        1u);
    EXPECT_TRUE(Physics::CheckSphere(Vec3(0, 1.7f, 20), 0.3f));  // near the capsule's top
    EXPECT_FALSE(Physics::CheckSphere(Vec3(0, 2.3f, 20), 0.2f));
    EXPECT_FALSE(Physics::CheckSphere(Vec3(-5, 0, 0), 1.0f));
}

TEST_F(QueryTest, BadQueriesFindNothing) {
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0), hit, 100.0f));
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(NAN, 0, 1), hit, 100.0f));
    EXPECT_FALSE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit, -1.0f));
    EXPECT_FALSE(Physics::SphereCast(Vec3(0), -1.0f, Vec3(0, 0, 1), hit, 100.0f));
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(NAN), 1.0f).empty());
    // An unbounded ray still finds the sphere.
    EXPECT_TRUE(Physics::Raycast(Vec3(0), Vec3(0, 0, 1), hit));
}

}  // namespace

namespace {

class MovingStaticsTest : public PhysicsTest::PhysicsScene {};

// Static colliders moved by their Transforms, a different set from one stretch of steps to the
// next and some disabled or enabled on the way: after every step each enabled one is found where
// it now is, and nothing is found where any of them was before.
TEST_F(MovingStaticsTest, QueriesFollowWhicheverStaticCollidersMovedThisStep) {
    GameObject* a = Box("A", Vec3(0, 0, 0), Vec3(1.0f));
    GameObject* b = Box("B", Vec3(0, 0, 40), Vec3(1.0f));
    GameObject* c = Box("C", Vec3(0, 0, 80), Vec3(1.0f));
    struct Stretch {
        const char* name;
        std::vector<GameObject*> moving;
        std::function<void()> before;  // what changes as the stretch begins
    };
    const Stretch stretches[] = {
        {"A alone", {a}, [] {}},
        {"B alone", {b}, [] {}},
        {"A and B", {a, b}, [] {}},
        {"A and B, C disabled", {a, b}, [&] { c->GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"A, B and C, C enabled again", {a, b, c}, [&] { c->GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"B and C, A disabled", {b, c}, [&] { a->GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"C alone", {c}, [] {}},
    };
    for (const Stretch& s : stretches) {
        SCOPED_TRACE(s.name);
        s.before();
        for (int i = 0; i < 4; ++i) {
            std::vector<Vec3> left;
            for (GameObject* go : s.moving) {
                Transform& t = go->GetTransform();
                left.push_back(t.Position());
                t.SetPosition(t.Position() + Vec3(5.0f, 0.0f, 0.0f));  // a cell and more each step
            }
            Steps(1);
            for (const Vec3& p : left) EXPECT_TRUE(Physics::OverlapSphere(p, 0.2f).empty());
            for (GameObject* go : {a, b, c}) {
                const bool enabled = go->GetComponent<BoxCollider>()->Enabled();
                const auto found = Physics::OverlapSphere(go->GetTransform().Position(), 0.2f);
                EXPECT_EQ(found.size(), enabled ? 1u : 0u) << go->Name();
            }
        }
    }
}

}  // namespace
