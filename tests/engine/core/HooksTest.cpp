// Which hooks a component type implements, and the frame loop visiting only those: the order the
// hooks run in must be exactly what walking every component would give.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/World.h"
#include "tests/engine/core/Recorder.h"

using namespace Engine;
using EngineTest::Journal;

namespace {

using Lines = std::vector<std::string>;

// Logs the per-frame hooks it was built to implement, as "<tag>.<Hook>".
struct Tagged : Component {
    explicit Tagged(std::string t) : tag(std::move(t)) {}
    std::string tag;
    void Note(const char* hook) { Journal().push_back(tag + "." + hook); }
};
struct UpdateOnly : Tagged {
    using Tagged::Tagged;

protected:
    void Update() override { Note("Update"); }
};
struct LateOnly : Tagged {
    using Tagged::Tagged;

protected:
    void LateUpdate() override { Note("LateUpdate"); }
};
struct FixedOnly : Tagged {
    using Tagged::Tagged;

private:
    void FixedUpdate() override { Note("FixedUpdate"); }  // private overrides count as well
};
struct UpdateAndLate : Tagged {
    using Tagged::Tagged;
    void Update() override { Note("Update"); }  // public
    void LateUpdate() override { Note("LateUpdate"); }
};
struct NoHooks : Tagged {
    using Tagged::Tagged;
};
// An override inherited from a class between Component and the type added.
struct InheritsUpdate : UpdateOnly {
    using UpdateOnly::UpdateOnly;
};
// The base's own hook brought into view is still the empty one.
struct ExposesBase : Tagged {
    using Tagged::Tagged;
    using Component::Update;
};
struct Triggers : Component {
    void OnTriggerEnter(Collider&) override {}
    void OnTriggerStay(Collider&) override {}
};
struct Collisions : Component {
    void OnCollisionExit(const Collision&) override {}
};
struct Focus : Component {
    std::vector<bool> seen;
    void OnApplicationFocus(bool f) override { seen.push_back(f); }
};

class HooksTest : public ::testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    World world;
};

TEST_F(HooksTest, EachTypeImplementsExactlyTheHooksItOverrides) {
    GameObject* go = world.CreateObject("Holder");
    struct Case {
        const char* name;
        Component* component;
        Hook expected;
    };
    const Case cases[] = {
        {"update only", go->AddComponent<UpdateOnly>("U"), Hook::Update},
        {"late only", go->AddComponent<LateOnly>("L"), Hook::LateUpdate},
        {"fixed only, private", go->AddComponent<FixedOnly>("F"), Hook::FixedUpdate},
        {"update and late, public", go->AddComponent<UpdateAndLate>("UL"), Hook::Update | Hook::LateUpdate},
        {"none", go->AddComponent<NoHooks>("N"), Hook::None},
        {"inherited override", go->AddComponent<InheritsUpdate>("I"), Hook::Update},
        {"base hook made visible", go->AddComponent<ExposesBase>("E"), Hook::None},
        {"trigger hooks", go->AddComponent<Triggers>(), Hook::TriggerEnter | Hook::TriggerStay},
        {"collision exit", go->AddComponent<Collisions>(), Hook::CollisionExit},
        {"the test recorder", go->AddComponent<EngineTest::Recorder>(),
         Hook::FixedUpdate | Hook::Update | Hook::LateUpdate},
    };
    const Hook each[] = {Hook::FixedUpdate,  Hook::Update,         Hook::LateUpdate,
                         Hook::TriggerEnter, Hook::TriggerStay,    Hook::TriggerExit,
                         Hook::CollisionEnter, Hook::CollisionStay, Hook::CollisionExit};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Hook h : each) EXPECT_EQ(c.component->Implements(h), Includes(c.expected, h));
    }
    EXPECT_FALSE(go->GetTransform().Implements(Hook::All)) << "a Transform takes part in no hook";
}

TEST_F(HooksTest, MixedComponentsRunInCreationOrderForEveryHook) {
    // Interleaved on two objects, so neither the object nor the type decides the order.
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    a->AddComponent<UpdateAndLate>("1");
    b->AddComponent<LateOnly>("2");
    a->AddComponent<NoHooks>("3");
    b->AddComponent<UpdateOnly>("4");
    a->AddComponent<FixedOnly>("5");
    b->AddComponent<UpdateAndLate>("6");
    a->AddComponent<InheritsUpdate>("7");
    world.Frame(0.025f);  // one fixed step
    EXPECT_EQ(Journal(), (Lines{"5.FixedUpdate", "1.Update", "4.Update", "6.Update", "7.Update", "1.LateUpdate",
                                "2.LateUpdate", "6.LateUpdate"}));
    EXPECT_EQ(world.UpdateListSize(Hook::FixedUpdate), 1u);
    EXPECT_EQ(world.UpdateListSize(Hook::Update), 4u);
    EXPECT_EQ(world.UpdateListSize(Hook::LateUpdate), 3u);
    EXPECT_EQ(world.UpdateListSize(Hook::TriggerStay), 0u) << "not a per-frame hook";
    EXPECT_EQ(world.UpdateListSize(), 7u) << "every behaviour stays known to the world";
}

TEST_F(HooksTest, ComponentsWithoutPerFrameHooksStillHearApplicationEvents) {
    GameObject* go = world.CreateObject("A");
    auto* focus = go->AddComponent<Focus>();
    world.Frame(0.01f);
    world.SendApplicationFocus(false);
    EXPECT_EQ(focus->seen, (std::vector<bool>{false}));
    EXPECT_EQ(world.UpdateListSize(Hook::Update), 0u);
}

TEST_F(HooksTest, DestroyedComponentsLeaveEveryHookAndMaySqueezeTheListsWithoutReordering) {
    GameObject* keep = world.CreateObject("Keep");
    keep->AddComponent<UpdateAndLate>("first");
    // Enough short-lived ones that the lists are compacted when they go.
    std::vector<GameObject*> doomed;
    for (int i = 0; i < 200; ++i) {
        GameObject* go = world.CreateObject("Doomed");
        go->AddComponent<UpdateAndLate>("x");
        doomed.push_back(go);
    }
    keep->AddComponent<LateOnly>("second");
    keep->AddComponent<UpdateOnly>("third");
    world.Frame(0.01f);
    for (GameObject* go : doomed) Destroy(go);
    world.Frame(0.01f);  // the doomed still run in this frame; they are freed at its end
    EXPECT_LT(world.UpdateListSize(Hook::Update), 10u) << "the holes were squeezed out";
    Journal().clear();
    world.Frame(0.01f);
    EXPECT_EQ(Journal(), (Lines{"first.Update", "third.Update", "first.LateUpdate", "second.LateUpdate"}));
    // And what is added afterwards still joins at the end.
    keep->AddComponent<UpdateAndLate>("fourth");
    Journal().clear();
    world.Frame(0.01f);
    EXPECT_EQ(Journal(), (Lines{"first.Update", "third.Update", "fourth.Update", "first.LateUpdate",
                                "second.LateUpdate", "fourth.LateUpdate"}));
}

TEST_F(HooksTest, ComponentDestroyedDuringUpdateMissesItsLateUpdate) {
    GameObject* go = world.CreateObject("A");
    auto* killer = go->AddComponent<EngineTest::Recorder>("K");
    auto* victim = go->AddComponent<LateOnly>("V");
    world.Frame(0.005f);
    killer->onUpdate = [&](EngineTest::Recorder&) { Destroy(victim); };
    Journal().clear();
    world.Frame(0.005f);  // no fixed step due yet
    EXPECT_EQ(Journal(), (Lines{"K.Update", "K.LateUpdate"}));
    // Freed at the end of that frame, it is not visited again (the sanitizer build would see it).
    killer->onUpdate = nullptr;
    Journal().clear();
    world.Frame(0.005f);
    EXPECT_EQ(Journal(), (Lines{"K.Update", "K.LateUpdate"}));
}

// Whether a component hears its per-frame hooks follows its enabled and active state as it changes,
// from outside a frame and from inside one (an earlier component's Update), and the lists keep
// that state when they are squeezed.
TEST_F(HooksTest, PerFrameHooksFollowEnabledAndActiveStateAsItChanges) {
    using EngineTest::Recorder;
    struct Case {
        const char* name;
        // Made before the frame, or from inside it by the first component's Update.
        std::function<void(GameObject& targetParent, Recorder& target)> change;
        bool fromUpdate;
        Lines expected;
    };
    const std::vector<Case> cases = {
        {"disabled before the frame", [](GameObject&, Recorder& t) { t.SetEnabled(false); }, false,
         {"T.OnDisable", "A.Update", "A.LateUpdate"}},
        {"its parent deactivated before the frame",
         [](GameObject& parent, Recorder&) { parent.SetActive(false); }, false,
         {"T.OnDisable", "A.Update", "A.LateUpdate"}},
        {"disabled by an earlier Update", [](GameObject&, Recorder& t) { t.SetEnabled(false); }, true,
         {"A.Update", "T.OnDisable", "A.LateUpdate"}},
        {"its object deactivated by an earlier Update",
         [](GameObject&, Recorder& t) { t.GetGameObject().SetActive(false); }, true,
         {"A.Update", "T.OnDisable", "A.LateUpdate"}},
        {"disabled and enabled again by an earlier Update",
         [](GameObject&, Recorder& t) {
             t.SetEnabled(false);
             t.SetEnabled(true);
         },
         true, {"A.Update", "T.OnDisable", "T.OnEnable", "T.Update", "A.LateUpdate", "T.LateUpdate"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject* first = w.CreateObject("First");
        auto* a = first->AddComponent<Recorder>("A");
        GameObject* parent = w.CreateObject("Parent");
        GameObject* child = w.CreateObject("Child", &parent->GetTransform());
        auto* t = child->AddComponent<Recorder>("T");
        w.Frame(0.005f);  // both start; no fixed step is due in these frames
        Journal().clear();
        if (c.fromUpdate)
            a->onUpdate = [&](Recorder&) { c.change(*parent, *t); };
        else
            c.change(*parent, *t);
        w.Frame(0.005f);
        EXPECT_EQ(Journal(), c.expected);
    }
}

TEST_F(HooksTest, AComponentDisabledWhenTheListsAreSqueezedStaysQuietUntilEnabled) {
    GameObject* keep = world.CreateObject("Keep");
    auto* sleeper = keep->AddComponent<UpdateAndLate>("sleeper");
    std::vector<GameObject*> doomed;
    for (int i = 0; i < 200; ++i) {
        GameObject* go = world.CreateObject("Doomed");
        go->AddComponent<UpdateOnly>("x");
        doomed.push_back(go);
    }
    world.Frame(0.005f);
    sleeper->SetEnabled(false);
    for (GameObject* go : doomed) Destroy(go);
    world.Frame(0.005f);
    ASSERT_LT(world.UpdateListSize(Hook::Update), 10u) << "the lists were squeezed with the sleeper disabled";
    Journal().clear();
    world.Frame(0.005f);
    EXPECT_TRUE(Journal().empty());
    sleeper->SetEnabled(true);
    world.Frame(0.005f);
    EXPECT_EQ(Journal(), (Lines{"sleeper.Update", "sleeper.LateUpdate"}));
}

// Frame systems are found by their type, in the World they were added to only.
TEST_F(HooksTest, SystemsAreFoundByTypeInTheirOwnWorld) {
    struct Alpha : FrameSystem {};
    struct Beta : FrameSystem {
        int Order() const override { return -1; }
    };
    EXPECT_EQ(world.GetSystem<Alpha>(), nullptr);
    Alpha& alpha = world.AddSystem<Alpha>();
    EXPECT_EQ(world.GetSystem<Alpha>(), &alpha);
    EXPECT_EQ(world.GetSystem<Beta>(), nullptr) << "a type never added is not found";
    EXPECT_EQ(&world.System<Alpha>(), &alpha) << "System<T> finds before it adds";
    {
        World other;  // becomes current until it goes
        EXPECT_EQ(other.GetSystem<Alpha>(), nullptr) << "another World has systems of its own";
        Beta& beta = other.System<Beta>();
        EXPECT_EQ(other.GetSystem<Beta>(), &beta);
        EXPECT_EQ(&other.System<Beta>(), &beta);
    }
    EXPECT_EQ(world.GetSystem<Beta>(), nullptr);
    EXPECT_EQ(world.GetSystem<Alpha>(), &alpha);
}

TEST_F(HooksTest, ObjectAndWorldKnowWhichHooksTheirComponentsImplement) {
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    EXPECT_FALSE(a->AnyComponentImplements(Hook::All));
    EXPECT_FALSE(world.AnyImplements(Hook::TriggerStay));
    auto* t = a->AddComponent<Triggers>();
    b->AddComponent<Collisions>();
    EXPECT_TRUE(a->AnyComponentImplements(Hook::TriggerStay));
    EXPECT_FALSE(a->AnyComponentImplements(Hook::CollisionExit));
    EXPECT_TRUE(world.AnyImplements(Hook::TriggerStay));
    EXPECT_TRUE(world.AnyImplements(Hook::CollisionExit | Hook::CollisionStay));
    EXPECT_FALSE(world.AnyImplements(Hook::CollisionStay));

    Destroy(t);
    world.Frame(0.01f);
    EXPECT_FALSE(a->AnyComponentImplements(Hook::TriggerEnter)) << "forgotten with the component";
    EXPECT_FALSE(world.AnyImplements(Hook::TriggerEnter | Hook::TriggerStay));
    Destroy(b);
    world.Frame(0.01f);
    EXPECT_FALSE(world.AnyImplements(Hook::All));
}

}  // namespace
