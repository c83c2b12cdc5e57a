#include <functional>

#include "tests/engine/physics/PhysicsScene.h"

using namespace Engine;

namespace {

class MassPropertiesTest : public PhysicsTest::PhysicsScene {};

// A body whose mass properties were worked out step after step, then changed, must answer a push
// exactly as a body built that way from the start, and differently from one left as it was.
TEST_F(MassPropertiesTest, ChangedBodyAnswersAPushLikeOneBuiltThatWay) {
    struct Case {
        const char* name;
        std::function<void(GameObject&, Rigidbody&)> build;   // before the change
        std::function<void(GameObject&, Rigidbody&)> change;  // what changes, and how B is built
    };
    const Case cases[] = {
        {"box resized", [](GameObject& go, Rigidbody&) { go.AddComponent<BoxCollider>(Vec3(1.0f)); },
         [](GameObject& go, Rigidbody&) { go.GetComponent<BoxCollider>()->SetSize(Vec3(2.0f, 1.0f, 0.5f)); }},
        {"mass", [](GameObject& go, Rigidbody&) { go.AddComponent<BoxCollider>(Vec3(1.0f, 2.0f, 1.0f)); },
         [](GameObject&, Rigidbody& rb) { rb.SetMass(3.0f); }},
        {"rotation frozen", [](GameObject& go, Rigidbody&) { go.AddComponent<SphereCollider>(0.5f); },
         [](GameObject&, Rigidbody& rb) { rb.SetConstraints(RigidbodyConstraints::FreezeRotationX); }},
        {"first collider turned trigger",
         [](GameObject& go, Rigidbody&) {
             go.AddComponent<BoxCollider>(Vec3(3.0f, 0.2f, 0.2f));
             go.AddComponent<SphereCollider>(0.5f);
         },
         [](GameObject& go, Rigidbody&) { go.GetComponent<BoxCollider>()->SetIsTrigger(true); }},
        {"kinematic made dynamic",
         [](GameObject& go, Rigidbody& rb) {
             go.AddComponent<BoxCollider>(Vec3(1.0f, 0.5f, 2.0f));
             rb.SetIsKinematic(true);
         },
         [](GameObject&, Rigidbody& rb) { rb.SetIsKinematic(false); }},
    };
    float x = 0.0f;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto make = [&](const char* name) {
            GameObject* go = Object(name, Vec3(x += 20.0f, 0, 0));
            Rigidbody* rb = Body(go, false, false);
            k.build(*go, *rb);
            return std::pair(go, rb);
        };
        auto [changedGo, changed] = make("Changed");
        auto [keptGo, kept] = make("Kept");
        Steps(5);  // long enough to have worked the properties out a few times, too short to sleep
        k.change(*changedGo, *changed);
        auto [freshGo, fresh] = make("Fresh");
        k.change(*freshGo, *fresh);
        for (Rigidbody* rb : {changed, kept, fresh}) {
            rb->AddTorque(Vec3(1.0f, 2.0f, 3.0f), ForceMode::Impulse);
            rb->AddForce(Vec3(1.0f, 0.0f, 0.0f), ForceMode::Impulse);
        }
        Steps(1);
        EXPECT_EQ(changed->AngularVelocity(), fresh->AngularVelocity());
        EXPECT_EQ(changed->Velocity(), fresh->Velocity());
        EXPECT_NE(changed->AngularVelocity(), kept->AngularVelocity());
    }
}

}  // namespace
