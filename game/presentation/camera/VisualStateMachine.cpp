/*
 * Runs a state machine whose graph comes from a shared transition asset. Condition functions are
 * bound by name first; RegisterStates then resolves the graph in the run-time copy, fills the
 * transition lists and enters the default state. From there each Tick picks at most one transition
 * and hands it to SetState. ConditionDict feeds the registration while the copy's own dictionary
 * answers GetCondition, so a function set through SetCondition alone does not reach the Init call.
 */
#include "game/presentation/camera/VisualStateMachine.h"

#include "engine/storage/Log.h"

namespace VantorCore {

const std::vector<VisualStateMachine::VisualTransition> VisualStateMachine::EmptyTransitions;

void VisualStateMachine::CloneTransitions() {
    if (cloneTransitions || !transitions) return;
    cloneTransitions = transitions->Clone();
}

void VisualStateMachine::SetConditionParameter(const std::string& key, Condition function) {
    ConditionDict[key] = function;
    SetCondition(key, std::move(function));
}

void VisualStateMachine::SetCondition(const std::string& key, Condition function) {
    CloneTransitions();
    if (cloneTransitions) cloneTransitions->conditionDict[key] = std::move(function);
}

VisualStateMachine::Condition VisualStateMachine::GetCondition(const std::string& key) const {
    if (const BaseVisualTransitions* t = VisualTransitions()) {
        auto found = t->conditionDict.find(key);
        if (found != t->conditionDict.end() && found->second) return found->second;
    }
    return [] { return false; };
}

void VisualStateMachine::SetConditionsFromTransitions() {
    CloneTransitions();
    const BaseVisualTransitions* t = VisualTransitions();
    if (!t) return;
    // Names without a function get one that answers false, and functions set earlier are kept.
    for (const std::string& key : t->conditions)
        if (!ConditionDict.count(key)) ConditionDict[key] = [] { return false; };
}

bool VisualStateMachine::RegisterStates() {
    registrationErrors.clear();
    SetConditionsFromTransitions();
    if (!cloneTransitions) {
        registrationErrors.push_back("State Machine is Null");
        Engine::Log::Error("State Machine is Null");
        return false;
    }
    BaseVisualTransitions& t = *cloneTransitions;
    const bool ok = t.Init(ConditionDict, registrationErrors);
    for (const std::string& e : registrationErrors)
        Engine::Log::Error("state machine \"" + name + "\": " + e);

    for (const auto& e : t.transitions) AddTransition(e.from, e.to, e.condition, e.skipExit, e.skipEnter);
    for (const auto& e : t.anyTransitions) anyTransitions.push_back({e.to, e.condition});
    // Entered last because SetState looks up the state's transition list: before the loops above
    // it would find none and settle on EmptyTransitions.
    if (t.DefaultState) SetState(t.DefaultState);
    return ok && t.DefaultState != nullptr;
}

void VisualStateMachine::AddTransition(BaseState* from, BaseState* to, Condition condition,
                                       Condition skipExit, Condition skipEnter) {
    auto& list = transitionsByName[from->name];
    auto& inner = transitionConf[from->name];
    // Skip conditions are kept per pair of names and the first ones stay: with two transitions
    // from A to B, Tick tests both, but the first one's skips govern either.
    if (!inner.count(to->name)) inner[to->name] = SkipConditions{std::move(skipExit), std::move(skipEnter)};
    list.push_back({to, std::move(condition)});
}

void VisualStateMachine::SetState(BaseState* state) {
    if (!state || state == currentState) return;
    bool skipExit = false, skipEnter = false;
    if (currentState) {
        // Any-transitions bring no skip conditions of their own, yet this lookup goes by names, so
        // one that leads from A to B obeys those of an authored A to B transition.
        auto outer = transitionConf.find(currentState->name);
        if (outer != transitionConf.end()) {
            auto inner = outer->second.find(state->name);
            if (inner != outer->second.end()) {
                if (inner->second.skipExit) skipExit = inner->second.skipExit();
                if (inner->second.skipEnter) skipEnter = inner->second.skipEnter();
            }
        }
    }
    if (currentState && !skipExit) currentState->OnExit();
    // State and list are both switched before OnEnter, so a SetState made from inside it starts
    // from the new state.
    currentState = state;
    auto found = transitionsByName.find(state->name);
    currentTransitions = found != transitionsByName.end() ? &found->second : &EmptyTransitions;
    if (!skipEnter) state->OnEnter();
}

void VisualStateMachine::Tick() {
    const VisualTransition* chosen = nullptr;
    // An any-transition that stays true keeps the current state's own list from being tried, but
    // SetState ignores a move to the current state, so that state is not entered again.
    for (const VisualTransition& t : anyTransitions) {
        if (t.Condition && t.Condition()) {
            chosen = &t;
            break;
        }
    }
    if (!chosen) {
        for (const VisualTransition& t : *currentTransitions) {
            if (t.Condition && t.Condition()) {
                chosen = &t;
                break;
            }
        }
    }
    if (chosen) SetState(chosen->To);
    if (currentState) currentState->Tick();
}

std::unique_ptr<AIStateMachine> AIStateMachine::CloneMachine() const {
    auto copy = std::make_unique<AIStateMachine>();
    copy->name = name;
    copy->classRef = classRef;
    // The asset is shared, not duplicated; the copy makes its own when conditions are set or
    // states registered.
    copy->transitions = transitions;
    return copy;
}

}  // namespace VantorCore
