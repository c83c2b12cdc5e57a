/*
 * Exercises the state machine with small states that write their enter, exit and tick calls into a
 * shared log, so a test can compare the exact order of callbacks. The tests register transitions,
 * set a first state and then tick; where the log is cleared before the tick, it holds just the
 * effects of that tick. The last test goes through a transitions definition instead, whose
 * overrides create the states, name the default and register the transitions. The states keep a
 * reference to the log, so it has to exist before them and outlive them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/BaseTransitions.h"
#include "game/core/StateMachine.h"
#include "game/core/StateMachineExtension.h"

namespace GameCoreTests {
namespace {

using VantorCore::IState;
using VantorCore::StateMachine;

struct Log {
    std::vector<std::string> lines;
};

class NamedState : public IState {
public:
    // The parameter hides the member of the same name, so std::move(name) moves from the argument
    // and not from the member being built.
    NamedState(Log& log, std::string name) : log(log), name(std::move(name)) {}
    void OnEnter() override { log.lines.push_back("enter " + name); }
    void OnExit() override { log.lines.push_back("exit " + name); }
    void Tick() override { log.lines.push_back("tick " + name); }

private:
    Log& log;
    std::string name;
};
// The three classes add nothing to NamedState, but the machine looks up transitions by a state's
// class and not by the object, so states that need different transitions need different classes.
class Idling final : public NamedState {
    using NamedState::NamedState;
};
class Running final : public NamedState {
    using NamedState::NamedState;
};
class Jumping final : public NamedState {
    using NamedState::NamedState;
};

auto Always() {
    return [] { return true; };
}
auto Never() {
    return [] { return false; };
}

TEST(StateMachineTest, AnyTransitionWinsOverTheStatesOwn) {
    Log log;
    auto idle = std::make_shared<Idling>(log, "idle");
    auto run = std::make_shared<Running>(log, "run");
    auto jump = std::make_shared<Jumping>(log, "jump");
    StateMachine machine;
    machine.AddTransition(idle, run, Always());
    machine.AddAnyTransition(jump, Always());
    machine.SetState(idle);
    log.lines.clear();
    machine.Tick();
    // The tick goes to the state entered in that same call. Run does not appear although its
    // condition is true as well.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"exit idle", "enter jump", "tick jump"}));
}

TEST(StateMachineTest, AnyTransitionToTheCurrentStateDoesNothingButTheTickRuns) {
    Log log;
    auto idle = std::make_shared<Idling>(log, "idle");
    auto run = std::make_shared<Running>(log, "run");
    StateMachine machine;
    machine.AddTransition(idle, run, Always());
    // The target is already current, so there is no exit and no enter. The match still ends the
    // search: the true idle-to-run transition is not taken either.
    machine.AddAnyTransition(idle, Always());
    machine.SetState(idle);
    log.lines.clear();
    machine.Tick();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"tick idle"}));
}

TEST(StateMachineTest, FirstTrueConditionInOrderIsTakenAndEvaluationStops) {
    Log log;
    auto idle = std::make_shared<Idling>(log, "idle");
    auto run = std::make_shared<Running>(log, "run");
    auto jump = std::make_shared<Jumping>(log, "jump");
    int evaluated = 0;
    StateMachine machine;
    // The first condition returns false and the second true, which makes two calls. If the third
    // were asked as well, evaluated would be 3 and the state run.
    machine.AddTransition(idle, run, [&] { ++evaluated; return false; });
    machine.AddTransition(idle, jump, [&] { ++evaluated; return true; });
    machine.AddTransition(idle, run, [&] { ++evaluated; return true; });
    machine.SetState(idle);
    machine.Tick();
    EXPECT_EQ(evaluated, 2);
    EXPECT_EQ(machine.CurrentState(), jump.get());
}

TEST(StateMachineTest, FirstRegistrationOfAClassPairFixesTheSkipRules) {
    Log log;
    auto idle = std::make_shared<Idling>(log, "idle");
    auto run = std::make_shared<Running>(log, "run");
    // Both registrations read the same flag, so the switch happens whichever one is checked, and
    // the log alone tells which skip rules were used.
    bool go = false;
    StateMachine machine;
    // Skip idle's exit and run's enter...
    machine.AddTransition(idle, run, [&] { return go; }, Always(), Always());
    // ...a second registration for the same pair does not change that.
    machine.AddTransition(idle, run, [&] { return go; }, Never(), Never());
    machine.SetState(idle);
    go = true;
    log.lines.clear();
    machine.Tick();
    // With both skips in force just the tick is left. Under the second registration's rules the
    // log would be exit idle, enter run, tick run.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"tick run"}));

    // The rules hold for a direct SetState between the two classes as well.
    auto otherIdle = std::make_shared<Idling>(log, "idle2");
    auto otherRun = std::make_shared<Running>(log, "run2");
    // This move goes from run to idle, which is not the registered pair. Clearing the log
    // afterwards drops whatever it wrote.
    machine.SetState(otherIdle);
    log.lines.clear();
    machine.SetState(otherRun);
    EXPECT_EQ(log.lines, std::vector<std::string>{});
}

TEST(StateMachineTest, StatesOfOneClassShareOutgoingTransitions) {
    Log log;
    auto idleA = std::make_shared<Idling>(log, "a");
    auto idleB = std::make_shared<Idling>(log, "b");
    auto run = std::make_shared<Running>(log, "run");
    StateMachine machine;
    machine.AddTransition(idleA, run, Always());
    machine.SetState(idleB);
    machine.Tick();
    EXPECT_EQ(machine.CurrentState(), run.get()) << "registered on a, taken from b";
}

TEST(StateMachineTest, StateWithoutTransitionsOnlyChecksAnyTransitions) {
    Log log;
    auto idle = std::make_shared<Idling>(log, "idle");
    auto run = std::make_shared<Running>(log, "run");
    bool any = false;
    StateMachine machine;
    machine.AddTransition(idle, run, Always());
    // While this condition is false the first tick must leave run in place, since the transition
    // registered for idle does not apply to it. Once it is true, the second tick goes to idle.
    machine.AddAnyTransition(idle, [&] { return any; });
    machine.SetState(run);
    machine.Tick();
    EXPECT_EQ(machine.CurrentState(), run.get());
    any = true;
    machine.Tick();
    EXPECT_EQ(machine.CurrentState(), idle.get());
}

TEST(StateMachineTest, SettingTheCurrentStateAgainEntersNothing) {
    Log log;
    auto idle = std::make_shared<Idling>(log, "idle");
    StateMachine machine;
    machine.SetState(idle);
    machine.SetState(idle);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"enter idle"}));
    // Null is ignored and does not empty the machine: idle is still current afterwards.
    machine.SetState(nullptr);
    EXPECT_EQ(machine.CurrentState(), idle.get());
}

// The context the definition works on: its states write to log, and hooks is the number that the
// idle-to-run condition reads.
struct Owner {
    Log log;
    int hooks = 0;
};

// Notes the order in which its overrides run. InitStatesObjects has to come first, because idle
// and run are null until it has filled them and the later overrides hand them on.
class OwnerTransitions : public VantorCore::BaseTransitions<Owner> {
public:
    using BaseTransitions::BaseTransitions;
    std::vector<std::string> calls;

protected:
    void InitStatesObjects() override {
        calls.push_back("init");
        idle = std::make_shared<Idling>(Context().log, "idle");
        run = std::make_shared<Running>(Context().log, "run");
    }
    std::shared_ptr<IState> GetDefaultState() override {
        calls.push_back("default");
        return idle;
    }
    void DefineTransitions() override {
        calls.push_back("transitions");
        // The lambda captures this and reads hooks when it is called, not when it is registered,
        // so the definition and its Owner must be alive whenever the machine ticks.
        AddTransition(idle, run, [this] { return Context().hooks > 0; });
    }
    void DefineAnyTransitions() override { calls.push_back("any"); }

private:
    std::shared_ptr<IState> idle;
    std::shared_ptr<IState> run;
};

TEST(StateMachineTest, RegisterStatesLoadsTheDefinitionAndEntersTheDefaultOnce) {
    Owner owner;
    OwnerTransitions definition(owner);
    StateMachine machine;
    VantorCore::StateMachineExtension::RegisterStates(machine, definition);
    EXPECT_EQ(definition.calls, (std::vector<std::string>{"init", "default", "transitions", "any"}));
    EXPECT_EQ(owner.log.lines, (std::vector<std::string>{"enter idle"}));
    // DefineAnyTransitions adds nothing, so idle-to-run is the single entry.
    EXPECT_EQ(definition.Transitions().size(), 1u);
    // At 0 the condition hooks > 0 kept idle in place; at 1 the next tick switches. The log is not
    // cleared here, so the first enter idle stays at its front.
    owner.hooks = 1;
    machine.Tick();
    EXPECT_EQ(owner.log.lines, (std::vector<std::string>{"enter idle", "exit idle", "enter run", "tick run"}));
}

}  // namespace
}  // namespace GameCoreTests
