/*
 * Drives an AIController frame by frame and checks which state hooks run, in which order, and what
 * gets logged. Each test loads or assembles a machine and puts a Journal and then a controller on
 * one object. It usually supplies condition functions, then calls InitAI, sets AIEnabled and steps
 * the world. The order matters: hooks are bound when the controller is added, and transitions take
 * their condition functions at InitAI. Results are read from the journal's call list, the
 * controller's current state and the captured log.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CameraTestSupport.h"
#include "engine/core/World.h"
#include "game/presentation/camera/AIController.h"
#include "game/presentation/camera/VisualStateMachineLoader.h"

namespace Game::Testing {
namespace {

using VantorCore::AIController;
using VantorCore::AIMethodTable;
using VantorCore::VisualStateMachineLoader;

// A component the machine drives: every registered method writes its name into the journal.
class Journal : public Engine::Component, public VantorCore::IAIControllable {
public:
    explicit Journal(std::vector<std::string> methodNames, std::string className = "Test.Journal")
        : name(std::move(className)) {
        // The handler copies m, because the loop reference dies with the constructor's argument.
        // It also holds this, so the table writes into this very object and must not be used after
        // it is gone.
        for (const std::string& m : methodNames) table.RegisterMethod(m, [this, m] { calls.push_back(m); });
    }
    std::string_view AIClassName() const override { return name; }
    const AIMethodTable& AIMethods() const override { return table; }

    std::vector<std::string> calls;
    AIMethodTable table;
    std::string name;
};

// A failed load is recorded with EXPECT, so the test carries on with whatever machine came back.
// The empty check keeps front() from being called on an empty error list.
std::shared_ptr<const VantorCore::AIStateMachine> Load(const std::string& json) {
    auto result = VisualStateMachineLoader::FromJson(json, "test");
    EXPECT_TRUE(result.Ok()) << (result.errors.empty() ? "" : result.errors.front());
    return result.machine;
}

// Three states with enter/exit/tick hooks; two transitions out of A, authored B first.
const char* ThreeStates = R"({
  "name": "Three", "classRef": "Test.Journal", "defaultState": "A",
  "states": [
    { "name": "A", "enterMethod": "EnterA", "exitMethod": "ExitA", "tickMethod": "TickA" },
    { "name": "B", "enterMethod": "EnterB", "tickMethod": "TickB" },
    { "name": "C", "enterMethod": "EnterC" } ],
  "conditions": [ "toB", "toC", "back", "never" ],
  "definedTransitions": [
    { "fromState": "A", "toState": "B", "condition": "toB" },
    { "fromState": "A", "toState": "C", "condition": "toC" },
    { "fromState": 1, "toState": 0, "condition": 2 },
    { "fromState": "C", "toState": "A", "condition": "never" } ]
})";

// Covers each hook that ThreeStates names. Leaving one out would stop the binding at the state
// that uses it.
const std::vector<std::string> ThreeMethods = {"EnterA", "ExitA", "TickA", "EnterB", "TickB", "EnterC"};

class VisualStateMachineTest : public ::testing::Test {
protected:
    // Plain pointers to components on an object in the fixture's world, for use only while that
    // world lives.
    struct Rig {
        Journal* journal;
        AIController* controller;
    };
    // The Journal goes on first because the controller looks for its controlled class while it is
    // being added: tests see MethodsBound and the logged errors right after this call, before any
    // frame. The className must equal the machine's classRef for binding to succeed.
    Rig Make(const std::string& json, std::vector<std::string> methods = ThreeMethods,
             std::string className = "Test.Journal") {
        Engine::GameObject* go = world.CreateObject("Controlled");
        auto* journal = go->AddComponent<Journal>(std::move(methods), std::move(className));
        auto* controller = go->AddComponent<AIController>(Load(json));
        return {journal, controller};
    }
    // Each condition reads its flag through a pointer into the map, so a test can change
    // flags["back"] later and the next frame sees it. Map nodes don't move when other keys are
    // added, but the map must outlive the last Step. The separate pointer is there because C++17
    // lambdas can't capture a structured binding.
    void Supply(AIController& c, std::map<std::string, bool>& flags) {
        for (auto& [key, value] : flags) {
            bool* v = &value;
            c.SetConditionParameter(key, [v] { return *v; });
        }
    }
    void Step(int n = 1) { world.RunFrames(n, Dt); }

    Engine::World world;
};

TEST_F(VisualStateMachineTest, DefaultStateIsEnteredAtInitAndTickedEveryFrameOnceEnabled) {
    LogCapture log;
    auto [journal, controller] = Make(ThreeStates);
    std::map<std::string, bool> flags{{"toB", false}, {"toC", false}, {"back", false}};
    Supply(*controller, flags);
    Step();
    EXPECT_TRUE(journal->calls.empty()) << "nothing runs before InitAI";
    controller->InitAI();
    // Entering the default state is done by InitAI itself: EnterA is logged with no frame run in
    // between.
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"EnterA"}));
    Step();
    EXPECT_EQ(journal->calls.size(), 1u) << "not ticked while AIEnabled is false";
    controller->AIEnabled = true;
    Step(2);
    // Enabling doesn't enter the state again; the two frames add just two ticks.
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"EnterA", "TickA", "TickA"}));
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(VisualStateMachineTest, TransitionsAreTriedInAuthoredOrderAndTheNewStateTicksAtOnce) {
    auto [journal, controller] = Make(ThreeStates);
    std::map<std::string, bool> flags{{"toB", true}, {"toC", true}, {"back", false}};
    Supply(*controller, flags);
    controller->InitAI();
    controller->AIEnabled = true;
    // Drops the EnterA logged by InitAI, so the list holds only what the next frame does.
    journal->calls.clear();
    Step();
    // both A->B and A->C hold; B is authored first
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"ExitA", "EnterB", "TickB"}));
    EXPECT_EQ(controller->StateMachine()->CurrentState()->name, "B");
    // The way back is authored by index: fromState 1 is B, toState 0 is A and condition 2 is
    // "back". toB is still true here, so if a frame could take more than one transition, the
    // machine would leave A again and ExitA would show up in the list.
    flags["back"] = true;
    journal->calls.clear();
    Step();
    // B->A fires (B has no exit hook) and A ticks; A's own way out waits for the next frame
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"EnterA", "TickA"}));
}

TEST_F(VisualStateMachineTest, ConditionSuppliedAfterInitAIDoesNotChangeRegisteredTransitions) {
    auto [journal, controller] = Make(ThreeStates);
    bool toB = false;
    // Only toB has a function when InitAI registers the transitions; toC is registered with one
    // that yields false.
    controller->SetConditionParameter("toB", [&] { return toB; });
    controller->InitAI();
    controller->AIEnabled = true;
    bool late = true;
    controller->SetConditionParameter("toC", [&] { return late; });  // after registration
    Step(3);
    EXPECT_EQ(controller->StateMachine()->CurrentState()->name, "A");
    // GetCondition looks in the dictionary, which holds the new function, while the A to C
    // transition keeps the one it was registered with.
    EXPECT_TRUE(controller->StateMachine()->GetCondition("toC")()) << "the dictionaries did change";
    // The function is fixed at registration but its answer is not: it reads this variable by
    // reference, so the change takes effect on the next frame.
    toB = true;
    Step();
    EXPECT_EQ(controller->StateMachine()->CurrentState()->name, "B");
}

TEST_F(VisualStateMachineTest, ConditionNeverSuppliedStaysFalse) {
    auto [journal, controller] = Make(ThreeStates);
    controller->InitAI();
    controller->AIEnabled = true;
    Step(5);
    EXPECT_EQ(controller->StateMachine()->CurrentState()->name, "A");
    // Both a listed name without a function and an unknown name give back something callable that
    // answers false, so callers needn't test for an empty function.
    EXPECT_FALSE(controller->StateMachine()->GetCondition("toB")());
    EXPECT_FALSE(controller->StateMachine()->GetCondition("not listed at all")());
    // A listed condition gets its dictionary entry even when nobody supplies it.
    EXPECT_TRUE(controller->StateMachine()->ConditionDict.count("never"));
}

TEST_F(VisualStateMachineTest, AnyTransitionWinsAndOneToTheCurrentStateOnlyTicks) {
    const char* json = R"({
      "classRef": "Test.Journal", "defaultState": 0,
      "states": [ { "name": "A", "enterMethod": "EnterA", "exitMethod": "ExitA", "tickMethod": "TickA" },
                  { "name": "B", "enterMethod": "EnterB", "tickMethod": "TickB" } ],
      "conditions": [ "toB", "anyA" ],
      "definedTransitions": [ { "fromState": "A", "toState": "B", "condition": "toB" } ],
      "anyDefinedTransitions": [ { "toState": "A", "condition": "anyA" } ]
    })";
    auto [journal, controller] = Make(json);
    std::map<std::string, bool> flags{{"toB", true}, {"anyA", true}};
    Supply(*controller, flags);
    controller->InitAI();
    controller->AIEnabled = true;
    journal->calls.clear();
    Step(2);
    // Both transitions hold in both frames. The one from any state is tried first and leads to A,
    // the current state, so neither ExitA nor EnterA runs, and A to B never gets its turn.
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"TickA", "TickA"}));
    // toB has been true all along; with anyA out of the way, one frame is enough to reach B.
    flags["anyA"] = false;
    Step();
    EXPECT_EQ(controller->StateMachine()->CurrentState()->name, "B");
}

TEST_F(VisualStateMachineTest, StatesWithOneNameShareTheirOutgoingTransitions) {
    // There is no defaultState here, and the machine starts in the first state, as the EnterA
    // below shows.
    const char* json = R"({
      "classRef": "Test.Journal",
      "states": [ { "name": "Twin", "enterMethod": "EnterA" }, { "name": "Twin", "enterMethod": "EnterB" },
                  { "name": "End", "enterMethod": "EnterC" } ],
      "conditions": [ "toSecond", "toEnd" ],
      "definedTransitions": [ { "fromState": 0, "toState": 1, "condition": "toSecond" },
                              { "fromState": 1, "toState": 2, "condition": "toEnd" } ]
    })";
    auto [journal, controller] = Make(json);
    // toSecond stays false, so the machine can't reach the second Twin. It can get to End only if
    // the transition authored from index 1 also counts for index 0.
    std::map<std::string, bool> flags{{"toSecond", false}, {"toEnd", true}};
    Supply(*controller, flags);
    controller->InitAI();
    controller->AIEnabled = true;
    Step();
    // the first Twin has the second Twin's transition to End as well
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"EnterA", "EnterC"}));
}

TEST_F(VisualStateMachineTest, AStateNamingAMissingMethodStopsBindingThere) {
    // Must exist before Make, since the binding error is logged while the controller is being
    // added.
    LogCapture log;
    const char* json = R"({
      "classRef": "Test.Journal",
      "states": [ { "name": "First", "enterMethod": "EnterA" }, { "name": "Second", "enterMethod": "Missing" },
                  { "name": "Third", "enterMethod": "EnterC" } ],
      "conditions": [ "toSecond", "toThird" ],
      "definedTransitions": [ { "fromState": 0, "toState": 1, "condition": "toSecond" },
                              { "fromState": 1, "toState": 2, "condition": "toThird" } ]
    })";
    auto [journal, controller] = Make(json);
    EXPECT_FALSE(controller->MethodsBound());
    EXPECT_TRUE(log.HasError("Second state doesn't have same method with class: Test.Journal"));
    std::map<std::string, bool> flags{{"toSecond", true}, {"toThird", true}};
    Supply(*controller, flags);
    controller->InitAI();
    controller->AIEnabled = true;
    // One transition a frame: the first goes to Second, the second to Third, and the third finds
    // no way out. EnterC is a registered method, yet it isn't called, because binding ended at
    // Second before reaching Third.
    Step(3);
    EXPECT_EQ(controller->StateMachine()->CurrentState()->name, "Third") << "the machine itself still runs";
    EXPECT_EQ(journal->calls, (std::vector<std::string>{"EnterA"})) << "Second and Third stay unbound";
}

TEST_F(VisualStateMachineTest, MissingMachineOrControlledClassIsReportedAndNothingRuns) {
    struct Case {
        const char* what;
        bool machine;
        std::string className;
        std::string message;
    } cases[] = {
        {"no machine", false, "Test.Journal", "State Machine is Null"},
        {"other class", true, "Test.Other", "AI Controller is missing AI State Machine class: Test.Journal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new capture for each case, so a message logged by one can't satisfy the other.
        LogCapture log;
        Engine::GameObject* go = world.CreateObject(c.what);
        auto* journal = go->AddComponent<Journal>(ThreeMethods, c.className);
        // In the second case the journal calls itself Test.Other while the machine asks for
        // Test.Journal, so no component matches.
        auto* controller = go->AddComponent<AIController>(c.machine ? Load(ThreeStates) : nullptr);
        EXPECT_TRUE(log.HasError(c.message));
        // Initialised and enabled all the same, to show that a controller that failed to bind
        // neither enters nor ticks a state.
        controller->InitAI();
        controller->AIEnabled = true;
        Step(2);
        EXPECT_TRUE(journal->calls.empty());
        EXPECT_FALSE(controller->MethodsBound());
    }
}

TEST_F(VisualStateMachineTest, AuthoredMachineIsNeverChangedByItsControllers) {
    auto machine = Load(ThreeStates);
    Engine::GameObject* go = world.CreateObject("one");
    auto* journal = go->AddComponent<Journal>(ThreeMethods);
    auto* controller = go->AddComponent<AIController>(machine);
    bool toB = true;
    controller->SetConditionParameter("toB", [&] { return toB; });
    controller->InitAI();
    controller->AIEnabled = true;
    Step();
    EXPECT_EQ(controller->StateMachine()->CurrentState()->name, "B");
    EXPECT_TRUE(machine->ConditionDict.empty());
    EXPECT_TRUE(machine->transitions->conditionDict.empty());
    EXPECT_TRUE(machine->transitions->cloneStates.empty());
    // The journal's hooks were attached to the states of the controller's own copy, so the shared
    // state has no handlers even after running.
    EXPECT_EQ(machine->transitions->states[0]->EnterEvent.HandlerCount(), 0u);

    // A second controller on the same asset starts from the default state with its own copy.
    Engine::GameObject* other = world.CreateObject("two");
    auto* journal2 = other->AddComponent<Journal>(ThreeMethods);
    auto* controller2 = other->AddComponent<AIController>(machine);
    controller2->InitAI();
    EXPECT_EQ(controller2->StateMachine()->CurrentState()->name, "A");
    EXPECT_EQ(journal2->calls, (std::vector<std::string>{"EnterA"}));
    EXPECT_EQ(journal->calls.front(), "EnterA");
}

TEST_F(VisualStateMachineTest, RegistrationReportsATransitionWhoseConditionHasNoFunction) {
    LogCapture log;
    // Built by hand: the loader refuses such an asset, but an asset assembled in code may not be checked.
    auto transitions = std::make_shared<VantorCore::BaseVisualTransitions>();
    transitions->states.push_back(std::make_shared<VantorCore::BaseState>("A"));
    transitions->states.push_back(std::make_shared<VantorCore::BaseState>("B"));
    transitions->conditions = {"go"};
    transitions->definedTransitions.push_back({"", false, 0, 1, 0, {}, {}});
    // With two states the valid indices are 0 and 1. The target 5 is reported under this entry's
    // position, definedTransitions[1], and the entry before it must go on working.
    transitions->definedTransitions.push_back({"", false, 0, 5, 0, {}, {}});  // no state 5
    auto machine = std::make_shared<VantorCore::AIStateMachine>();
    // Has to match the Journal's default class name, or the controller would report a missing
    // class as well.
    machine->classRef.classRef = "Test.Journal";
    machine->transitions = transitions;
    Engine::GameObject* go = world.CreateObject("hand made");
    go->AddComponent<Journal>(ThreeMethods);
    auto* controller = go->AddComponent<AIController>(machine);
    bool go_ = true;
    controller->SetConditionParameter("go", [&] { return go_; });
    controller->InitAI();
    controller->AIEnabled = true;
    EXPECT_TRUE(log.HasError("definedTransitions[1].toState: state index 5 is outside the 2 states"));
    Step();
    EXPECT_EQ(controller->StateMachine()->CurrentState()->name, "B") << "the good transition still works";
}

}  // namespace
}  // namespace Game::Testing
