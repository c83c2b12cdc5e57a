// The order trigger and collision callbacks go out in, which game code relies on: triggers before
// collisions, pairs by key (the lower instance id first), side A before side B; and who hears them.
#include "tests/engine/physics/PhysicsScene.h"

using namespace Engine;
using Lines = std::vector<std::string>;

namespace {

Lines& Said() {
    static Lines lines;
    return lines;
}

// Tells the shared journal every callback as "<own object>.<hook>:<other object>".
struct Teller : Component {
    void OnTriggerEnter(Collider& o) override { Say("TriggerEnter", o.Name()); }
    void OnTriggerStay(Collider& o) override { Say("TriggerStay", o.Name()); }
    void OnTriggerExit(Collider& o) override { Say("TriggerExit", o.Name()); }
    void OnCollisionEnter(const Collision& c) override { Say("CollisionEnter", c.gameObject->Name()); }
    void OnCollisionStay(const Collision& c) override { Say("CollisionStay", c.gameObject->Name()); }
    void OnCollisionExit(const Collision& c) override { Say("CollisionExit", c.gameObject->Name()); }
    void Say(const char* hook, const std::string& other) { Said().push_back(Name() + "." + hook + ":" + other); }
};

// Hears enters only, and may act on them.
struct EnterHook : Component {
    std::string tag;
    std::function<void(EnterHook&)> act;
    void OnTriggerEnter(Collider&) override {
        Said().push_back(tag);
        if (act) act(*this);
    }
};
// Hears stays only.
struct StayCounter : Component {
    int stays = 0;
    void OnTriggerStay(Collider&) override { ++stays; }
};

class CallbackOrderTest : public PhysicsTest::PhysicsScene {
protected:
    void SetUp() override { Said().clear(); }
};

TEST_F(CallbackOrderTest, TriggersThenCollisionsEachPairSideABeforeSideB) {
    // Created in this order, so their ids rise in it.
    GameObject* gate = Box("Gate", Vec3(0, 0.5f, 0), Vec3(1), true);
    GameObject* ground = Box("Ground", Vec3(10, -0.5f, 0), Vec3(4, 1, 4));
    GameObject* ball = Sphere("Ball", Vec3(0.6f, 0.5f, 0), 0.5f);
    Body(ball, true, false);
    GameObject* block = Box("Block", Vec3(10, 0.49f, 0), Vec3(1));
    Body(block);
    GameObject* gate2 = Box("Gate2", Vec3(1.2f, 0.5f, 0), Vec3(1), true);
    for (GameObject* go : {gate, ground, ball, block, gate2}) go->AddComponent<Teller>();

    Steps(1);
    EXPECT_EQ(Said(), (Lines{"Gate.TriggerEnter:Ball", "Ball.TriggerEnter:Gate", "Ball.TriggerEnter:Gate2",
                             "Gate2.TriggerEnter:Ball", "Ground.CollisionEnter:Block",
                             "Block.CollisionEnter:Ground"}));
    Said().clear();
    Steps(1);
    EXPECT_EQ(Said(), (Lines{"Gate.TriggerStay:Ball", "Ball.TriggerStay:Gate", "Ball.TriggerStay:Gate2",
                             "Gate2.TriggerStay:Ball", "Ground.CollisionStay:Block",
                             "Block.CollisionStay:Ground"}));
    Said().clear();
    ball->GetTransform().SetPosition(Vec3(-5, 0.5f, 0));
    Steps(1);
    EXPECT_EQ(Said(), (Lines{"Gate.TriggerExit:Ball", "Ball.TriggerExit:Gate", "Ball.TriggerExit:Gate2",
                             "Gate2.TriggerExit:Ball", "Ground.CollisionStay:Block",
                             "Block.CollisionStay:Ground"}));
}

// A listener for stays that appears during one pair's enter hears the stays of the pairs after it in
// that very step, as it would if it had been there all along.
TEST_F(CallbackOrderTest, StayListenerAddedByAnEarlierCallbackHearsTheSameStep) {
    GameObject* gate = Box("Gate", Vec3(0, 0.5f, 0), Vec3(1), true);
    GameObject* ball = Sphere("Ball", Vec3(2.5f, 0.5f, 0), 0.5f);
    Body(ball, true, false);
    GameObject* gate2 = Box("Gate2", Vec3(2, 0.5f, 0), Vec3(2, 1, 1), true);
    StayCounter* counter = nullptr;
    auto* hook = gate->AddComponent<EnterHook>();
    hook->act = [&](EnterHook&) {
        if (!counter) counter = gate2->AddComponent<StayCounter>();
    };
    Steps(2);  // the ball is in the second gate only
    ASSERT_EQ(counter, nullptr);
    ASSERT_FALSE(world.AnyImplements(Hook::TriggerStay));

    ball->GetTransform().SetPosition(Vec3(0.9f, 0.5f, 0));  // and now in both
    Steps(1);
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->stays, 1);
    Steps(2);
    EXPECT_EQ(counter->stays, 3);
}

// An object with more listeners than fit in the dispatcher's own room: each hears once, in the order
// they were added; one disabled by an earlier one hears nothing, one added meanwhile waits.
TEST_F(CallbackOrderTest, ManyReceiversOnOneObjectHearInOrder) {
    GameObject* gate = Box("Gate", Vec3(0, 0.5f, 0), Vec3(1), true);
    std::vector<EnterHook*> hooks;
    for (int i = 0; i < 12; ++i) {
        auto* h = gate->AddComponent<EnterHook>();
        h->tag = "h" + std::to_string(i);
        hooks.push_back(h);
    }
    EnterHook* late = nullptr;
    hooks[2]->act = [&](EnterHook&) { hooks[10]->SetEnabled(false); };
    hooks[4]->act = [&](EnterHook& self) {
        late = self.GetGameObject().AddComponent<EnterHook>();
        late->tag = "late";
    };
    GameObject* ball = Sphere("Ball", Vec3(0, 0.5f, 0), 0.5f);
    Body(ball, true, false);
    Steps(1);
    EXPECT_EQ(Said(), (Lines{"h0", "h1", "h2", "h3", "h4", "h5", "h6", "h7", "h8", "h9", "h11"}));
    ASSERT_NE(late, nullptr);
    // The next enter reaches the late one too, and the disabled one still not.
    Said().clear();
    ball->GetTransform().SetPosition(Vec3(5, 0.5f, 0));
    Steps(1);
    ball->GetTransform().SetPosition(Vec3(0, 0.5f, 0));
    Steps(1);
    EXPECT_EQ(Said().size(), 12u);
    EXPECT_EQ(Said().back(), "late");
}

}  // namespace
