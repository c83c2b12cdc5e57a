/*
 * Drives IState objects through transitions stored by the dynamic class of the source state. Tick
 * picks a target and hands it to SetState, which exits the old state, binds the new one's outgoing
 * list and enters it.
 */
#include "game/core/StateMachine.h"

#include <typeinfo>

namespace VantorCore {

const std::vector<StateMachine::Transition> StateMachine::EmptyTransitions{};

void StateMachine::AddTransition(const std::shared_ptr<IState>& from, const std::shared_ptr<IState>& to,
                                 Condition predicate, Condition ignoreExitForFromState, Condition ignoreEnterForToState) {
    if (!from || !to) return;
    const std::type_index fromType(typeid(*from));
    std::vector<Transition>& list = transitions[fromType];
    auto& conf = transitionConf[fromType];
    // A second registration for the same pair still adds its transition below, but its skip
    // conditions are discarded.
    conf.try_emplace(std::type_index(typeid(*to)),
                     SkipConditions{std::move(ignoreExitForFromState), std::move(ignoreEnterForToState)});
    list.push_back(Transition{to, std::move(predicate)});
}

void StateMachine::AddAnyTransition(const std::shared_ptr<IState>& state, Condition predicate) {
    if (!state) return;
    anyTransitions.push_back(Transition{state, std::move(predicate)});
}

void StateMachine::SetState(const std::shared_ptr<IState>& state) {
    if (!state || state == currentState) return;
    // Both skip conditions are evaluated before OnExit, so neither sees its effects.
    bool skipExit = false;
    bool skipEnter = false;
    if (currentState) {
        auto outer = transitionConf.find(std::type_index(typeid(*currentState)));
        if (outer != transitionConf.end()) {
            auto inner = outer->second.find(std::type_index(typeid(*state)));
            if (inner != outer->second.end()) {
                if (inner->second.ignoreExit) skipExit = inner->second.ignoreExit();
                if (inner->second.ignoreEnter) skipEnter = inner->second.ignoreEnter();
            }
        }
        if (!skipExit) currentState->OnExit();
    }
    // Switched before OnEnter, so a SetState call made from there leaves the new state, not the
    // old one.
    currentState = state;
    auto found = transitions.find(std::type_index(typeid(*state)));
    // A class with no transitions yet gets the empty list and keeps it until a state is entered
    // again.
    currentTransitions = found == transitions.end() ? &EmptyTransitions : &found->second;
    if (!skipEnter) state->OnEnter();
}

void StateMachine::Tick() {
    std::shared_ptr<IState> target;
    for (const Transition& t : anyTransitions) {
        if (t.Condition && t.Condition()) {
            // Even when this is the current state the search ends: SetState then does nothing, and
            // the state's own transitions are not tried this tick.
            target = t.To;
            break;
        }
    }
    if (!target) {
        // By index: a condition may register transitions and grow the list.
        const std::vector<Transition>& list = *currentTransitions;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i].Condition && list[i].Condition()) {
                target = list[i].To;
                break;
            }
        }
    }
    if (target) SetState(target);
    if (currentState) currentState->Tick();
}

}  // namespace VantorCore
