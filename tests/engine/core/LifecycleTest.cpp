/*
 * Pins down when components wake, start, update and die, by comparing a shared journal of hook
 * calls with the exact expected lines. Recorders write their hooks there, and a frame system and a
 * coroutine add their own phases. The tests drive the World by hand with chosen frame lengths, so
 * the fixed steps due are known in advance. Many clear the journal after the setup, so that only
 * the lines under test remain. Raw pointers are used while objects live, and Ref handles tell
 * whether an object has been freed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"
#include "tests/engine/core/Recorder.h"

using namespace Engine;
using EngineTest::Journal;
using EngineTest::Recorder;

namespace {

using Lines = std::vector<std::string>;

// Logs the frame systems' phases, so the whole frame order shows in one journal.
class PhaseLogger final : public FrameSystem {
public:
    void OnInput() override { Journal().push_back("sys.Input"); }
    void OnFixedStep(float) override { Journal().push_back("sys.FixedStep"); }
    void OnAnimate(float, float) override { Journal().push_back("sys.Animate"); }
    void OnRender() override { Journal().push_back("sys.Render"); }
    void OnEndOfFrame() override { Journal().push_back("sys.EndOfFrame"); }
};

// Never returns: each pass logs twice within one frame, first after the Updates and then after
// rendering. Waiting before the first line keeps the start of the routine itself out of the log.
Routine LogEachPhase() {
    for (;;) {
        co_await NextFrame{};
        Journal().push_back("routine.Frame");
        co_await EndOfFrame{};
        Journal().push_back("routine.EndOfFrame");
    }
}

class LifecycleTest : public ::testing::Test {
protected:
    // The journal is shared by all tests in the program, so lines left by an earlier one would
    // break the exact comparisons.
    void SetUp() override { Journal().clear(); }
    World world;
};

TEST_F(LifecycleTest, OneFrameRunsEveryPhaseInOrder) {
    world.AddSystem<PhaseLogger>();
    GameObject* go = world.CreateObject("A");
    auto* r = go->AddComponent<Recorder>("A");
    // On an active object both hooks run inside AddComponent, before any frame.
    EXPECT_EQ(Journal(), (Lines{"A.Awake", "A.OnEnable"}));
    r->StartRoutine(LogEachPhase());
    Journal().clear();

    // 0.03 s: one fixed step of 0.02 s is due in this frame.
    world.Frame(0.03f);
    // Start comes before the first fixed step, so FixedUpdate never sees an unstarted component.
    // The routine resumes between Update and animation, and LateUpdate runs once animation is
    // done.
    EXPECT_EQ(Journal(),
              (Lines{"sys.Input", "A.Start", "sys.FixedStep", "A.FixedUpdate", "A.Update", "routine.Frame",
                     "sys.Animate", "A.LateUpdate", "sys.Render", "routine.EndOfFrame", "sys.EndOfFrame"}));
}

TEST_F(LifecycleTest, FixedStepsFollowAccumulatedScaledTime) {
    GameObject* go = world.CreateObject("A");
    go->AddComponent<Recorder>("A");
    // 60 frames of 1/60 s make 1 s, which holds 50 steps of 0.02 s.
    world.RunFrames(60, 1.0f / 60.0f);
    EXPECT_EQ(Time::FixedStepCount(), 50);
    auto fixed = std::count(Journal().begin(), Journal().end(), "A.FixedUpdate");
    EXPECT_EQ(fixed, 50);

    Time::SetTimeScale(0);
    world.RunFrames(30);
    EXPECT_EQ(Time::FixedStepCount(), 50) << "a paused game takes no physics steps";
    // Unscaled time runs on while paused: 1 s from before plus 30 default frames of 1/60 s gives
    // 1.5 s.
    EXPECT_NEAR(Time::UnscaledTime(), 1.5, 1e-4);
}

TEST_F(LifecycleTest, StartRunsOnceBeforeFirstUpdateAndWaitsWhileDisabled) {
    GameObject* go = world.CreateObject("A");
    auto* r = go->AddComponent<Recorder>("A");
    // Disabled before its first frame, the component has woken but Start is still owed to it.
    r->SetEnabled(false);
    world.Frame(0.01f);
    EXPECT_EQ(r->updates, 0);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A.Start"), 0);
    r->SetEnabled(true);
    world.RunFrames(3, 0.01f);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "A.Start"), 1);
    // Start and the first Update share a frame, so three frames give three updates.
    EXPECT_EQ(r->updates, 3);
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    GameObject* go = world.CreateObject("A");
    auto* a = go->AddComponent<Recorder>("A");
    Recorder* added = nullptr;
    a->onUpdate = [&](Recorder& self) {
        // The guard adds B only once; without it each later Update would add another.
        if (!added) added = self.GetGameObject().AddComponent<Recorder>("B");
    };
    Journal().clear();
    world.Frame(0.005f);
    // B wakes inside AddComponent, in the middle of A's Update, but has not started and so gets no
    // LateUpdate in this frame. The two frames total 0.01 s, too short for a fixed step, so no
    // FixedUpdate shows.
    EXPECT_EQ(Journal(), (Lines{"A.Start", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"}));
    Journal().clear();
    world.Frame(0.005f);
    // The owed Start runs ahead of all Updates, even that of the older A.
    EXPECT_EQ(Journal(), (Lines{"B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredAndSkipsTheVictim) {
    GameObject* ga = world.CreateObject("A");
    GameObject* gb = world.CreateObject("B");
    auto* a = ga->AddComponent<Recorder>("A");
    auto* b = gb->AddComponent<Recorder>("B");
    // Uses up both Starts, so the next journal holds only what the destroy causes.
    world.Frame(0.01f);
    Journal().clear();

    // Taken while B lives; the raw pointer b must not be followed once the frame that destroys it
    // has ended.
    Ref<Recorder> refB(b);
    a->onUpdate = [&](Recorder&) {
        Destroy(gb);
        Destroy(gb);  // a second call changes nothing
        EXPECT_EQ(world.Find<Recorder>(), a) << "a destroyed object leaves searches at once";
        EXPECT_TRUE(refB) << "but it is freed only at the end of the frame";
    };
    world.Frame(0.005f);
    // B was due to update after A, yet gets neither Update nor LateUpdate. Its last two hooks run
    // at the end of the frame, and the doubled Destroy gives them only once.
    EXPECT_EQ(Journal(), (Lines{"A.Update", "A.LateUpdate", "B.OnDisable", "B.OnDestroy"}));
    EXPECT_FALSE(refB);
    EXPECT_EQ(refB.Get(), nullptr);
}

TEST_F(LifecycleTest, DeactivatingInsideOnEnableStopsTheCascade) {
    GameObject* parent = world.CreateObject("P");
    parent->SetActive(false);
    GameObject* child = world.CreateObject("C", &parent->GetTransform());
    auto* first = parent->AddComponent<Recorder>("P1");
    parent->AddComponent<Recorder>("P2");
    child->AddComponent<Recorder>("C");
    // Turns its own object off while the activation that called it is still going through the
    // components.
    first->onEnable = [](Recorder& self) { self.GetGameObject().SetActive(false); };
    EXPECT_TRUE(Journal().empty()) << "nothing wakes on an inactive object";

    parent->SetActive(true);
    // P2 and the child do not even get Awake, as the cascade checks the state again after P1's
    // hook.
    EXPECT_EQ(Journal(), (Lines{"P1.Awake", "P1.OnEnable", "P1.OnDisable"}));
    EXPECT_FALSE(parent->ActiveInHierarchy());
    EXPECT_FALSE(child->ActiveInHierarchy());

    first->onEnable = nullptr;
    Journal().clear();
    parent->SetActive(true);
    // P1 has already woken and is only enabled again, while P2 and C get their first Awake now.
    EXPECT_EQ(Journal(), (Lines{"P1.OnEnable", "P2.Awake", "P2.OnEnable", "C.Awake", "C.OnEnable"}));
}

TEST_F(LifecycleTest, ActivationCascadesToChildrenAndAwakeRunsOnce) {
    GameObject* root = world.CreateObject("Root");
    GameObject* mid = world.CreateObject("Mid", &root->GetTransform());
    GameObject* leaf = world.CreateObject("Leaf", &mid->GetTransform());
    // The leaf's recorder is added before the middle one's, so the parent-first order below comes
    // from the hierarchy, not from creation.
    leaf->AddComponent<Recorder>("L");
    mid->AddComponent<Recorder>("M");
    Journal().clear();

    root->SetActive(false);
    EXPECT_EQ(Journal(), (Lines{"M.OnDisable", "L.OnDisable"}));
    EXPECT_TRUE(leaf->ActiveSelf());
    EXPECT_FALSE(leaf->ActiveInHierarchy());

    Journal().clear();
    // Logs nothing, because the leaf is already inactive through the root; only its own switch
    // changes.
    leaf->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"M.OnEnable"})) << "the leaf stays off by its own switch";
    Journal().clear();
    leaf->SetActive(true);
    EXPECT_EQ(Journal(), (Lines{"L.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyingAHierarchyDisablesThenDestroysEveryPart) {
    GameObject* root = world.CreateObject("Root");
    GameObject* child = world.CreateObject("Child", &root->GetTransform());
    root->AddComponent<Recorder>("R");
    child->AddComponent<Recorder>("C");
    Ref<GameObject> refChild(child);
    Journal().clear();
    Destroy(root);
    // Destroying the root marks the whole subtree at once, although it is freed later.
    EXPECT_TRUE(child->IsDestroying());
    world.Frame(0.01f);
    // Every part is disabled before the first OnDestroy runs, parents first in both passes. Start
    // and the updates are missing because the objects were already marked when the frame began.
    EXPECT_EQ(Journal(), (Lines{"R.OnDisable", "C.OnDisable", "R.OnDestroy", "C.OnDestroy"}));
    EXPECT_FALSE(refChild);
    EXPECT_EQ(world.ActiveScene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, DelayedDestroyWaitsForScaledTime) {
    GameObject* go = world.CreateObject("A");
    go->AddComponent<Recorder>("A");
    Ref<GameObject> ref(go);
    Destroy(go, 0.5f);
    // 29 frames are about 0.483 s and 31 about 0.517 s, so the checks sit on either side of the
    // 0.5 s delay and do not depend on rounding at frame 30.
    world.RunFrames(29, 1.0f / 60.0f);
    EXPECT_TRUE(ref);
    world.RunFrames(2, 1.0f / 60.0f);
    EXPECT_FALSE(ref);
}

// Timed destroys come due out of the order they were asked for: each goes when its own time is up,
// those due together go in the order they were asked for, and the rest keep waiting.
TEST_F(LifecycleTest, DelayedDestroysGoEachAtItsTimeInTheOrderAsked) {
    struct Asked {
        const char* name;
        float delay;
    };
    // A, C and E fall due together, while B is asked for second but has the longest delay, so the
    // order asked and the order due differ.
    const std::vector<Asked> asked = {{"A", 0.1f}, {"B", 0.5f}, {"C", 0.1f}, {"D", 0.3f}, {"E", 0.1f}};
    std::vector<Ref<GameObject>> refs;
    for (const Asked& a : asked) {
        GameObject* go = world.CreateObject(a.name);
        go->AddComponent<Recorder>(a.name);
        refs.emplace_back(go);
        Destroy(go, a.delay);
    }
    // Reduces the journal to the names of destroyed objects in order: "A.OnDestroy" becomes "A",
    // and other hooks are dropped.
    const auto destroyed = [] {
        Lines out;
        for (const std::string& line : Journal())
            if (line.ends_with(".OnDestroy")) out.push_back(line.substr(0, line.find('.')));
        return out;
    };
    struct Step {
        int frames;
        Lines destroyedSoFar;
    };
    // The checks fall at 0.2, 0.25, 0.4 and 0.6 s, away from the delays themselves. Each list is
    // cumulative, since the journal is not cleared between steps; the second step shows that
    // nothing goes early.
    const std::vector<Step> steps = {
        {12, {"A", "C", "E"}}, {3, {"A", "C", "E"}}, {9, {"A", "C", "E", "D"}}, {12, {"A", "C", "E", "D", "B"}}};
    int frames = 0;
    for (const Step& step : steps) {
        world.RunFrames(step.frames, 1.0f / 60.0f);
        frames += step.frames;
        SCOPED_TRACE("after " + std::to_string(frames) + " frames");
        EXPECT_EQ(destroyed(), step.destroyedSoFar);
        for (size_t i = 0; i < asked.size(); ++i) {
            const bool gone = std::find(step.destroyedSoFar.begin(), step.destroyedSoFar.end(), asked[i].name) !=
                              step.destroyedSoFar.end();
            // Compares the handles too, so an object must be freed exactly when its OnDestroy has
            // been logged.
            EXPECT_EQ(static_cast<bool>(refs[i]), !gone) << asked[i].name;
        }
    }
}

TEST_F(LifecycleTest, DestroyingOneComponentLeavesTheObject) {
    GameObject* go = world.CreateObject("A");
    auto* a = go->AddComponent<Recorder>("A");
    go->AddComponent<Recorder>("B");
    Journal().clear();
    Destroy(a);
    // The lookup skips A as soon as it is marked, before the frame that frees it.
    EXPECT_EQ(go->GetComponent<Recorder>()->tag, "B");
    world.Frame(0.01f);
    EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
    // A is destroyed before its first frame, so it never starts or updates, but having been
    // enabled it still gets OnDisable before OnDestroy.
    EXPECT_EQ(Journal(), (Lines{"B.Start", "B.Update", "B.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

TEST_F(LifecycleTest, RefToAFreedSlotNeverResolvesToItsNewTenant) {
    GameObject* a = world.CreateObject("A");
    Ref<GameObject> old(a);
    // The id is copied first because the object is freed on the next line, without waiting for a
    // frame.
    const int32_t oldId = a->GetInstanceID();
    world.DestroyImmediate(a);
    GameObject* b = world.CreateObject("B");  // likely reuses the slot
    // Must hold whether or not the new object took over the slot.
    EXPECT_FALSE(old);
    EXPECT_NE(b->GetInstanceID(), oldId);
    EXPECT_TRUE(Ref<GameObject>(b));
}

// A prefab builder adds components in any order; Awake sees the whole prefab.
class NeedsSibling : public Component {
public:
    bool sawSibling = false;
    bool sawChild = false;

protected:
    // Both lookups would fail if Awake ran inside AddComponent, because the builder adds this
    // component before the Recorder and the child.
    void Awake() override {
        sawSibling = GetComponent<Recorder>() != nullptr;
        sawChild = GetTransform().Find("Child") != nullptr;
    }
};

TEST_F(LifecycleTest, PrefabWakesOnlyWhenCompletelyBuilt) {
    Prefabs::Register("Test/Thing", [](GameObject& root) {
        root.AddComponent<NeedsSibling>();
        root.AddComponent<Recorder>("Root");
        GameObject* child = root.GetScene()->CreateObject("Child", &root.GetTransform());
        child->AddComponent<Recorder>("Child");
    });
    GameObject* parent = world.CreateObject("Parent");
    // The parent stands away from the origin, so a position that picked up its offset would show x
    // = 11 instead of 1.
    parent->GetTransform().SetPosition(Vec3(10, 0, 0));
    GameObject* made =
        Instantiate("Test/Thing", Vec3(1, 2, 3), QuatFromEuler(Vec3(0, 90, 0)), &parent->GetTransform());
    ASSERT_NE(made, nullptr);
    auto* n = made->GetComponent<NeedsSibling>();
    EXPECT_TRUE(n->sawSibling);
    EXPECT_TRUE(n->sawChild);
    // The root wakes and is enabled before its child, and no hook ran while the builder was at
    // work.
    EXPECT_EQ(Journal(), (Lines{"Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable"}));
    EXPECT_EQ(made->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_NEAR(glm::distance(made->GetTransform().Position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);
    EXPECT_EQ(made->PrefabName(), "Test/Thing");
    EXPECT_EQ(made->Name(), "Test/Thing");
    EXPECT_EQ(made->GetTransform().Find("Child")->GetGameObject().PrefabName(), "")
        << "only the root is the prefab";
    // An unknown name gives null, so callers have to check the result.
    EXPECT_EQ(Instantiate("Test/Missing"), nullptr);
    // The registry is not part of the World, so the entry would otherwise outlast this test.
    Prefabs::Unregister("Test/Thing");
}

TEST_F(LifecycleTest, ApplicationEventsReachStartedComponents) {
    struct Focus : Component {
        std::vector<bool> seen;
        void OnApplicationFocus(bool f) override { seen.push_back(f); }
    };
    GameObject* go = world.CreateObject("A");
    auto* f = go->AddComponent<Focus>();
    // One frame is run first so that the component has started before the events are sent.
    world.Frame(0.01f);
    world.SendApplicationFocus(false);
    world.SendApplicationFocus(true);
    EXPECT_EQ(f->seen, (std::vector<bool>{false, true}));
}

}  // namespace
