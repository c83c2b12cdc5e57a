#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/core/IState.h"

namespace VantorCore {

// A small finite-state machine. Outgoing transitions belong to a state's class, not to the state
// object, so two states of one class share them; any-transitions are checked from every state and
// win over the current state's own. For each (source class, target class) pair the first
// registration fixes whether the source's OnExit and the target's OnEnter are skipped. The machine
// shares ownership of its states.
class StateMachine {
public:
    using Condition = std::function<bool()>;

    struct Transition {
        std::shared_ptr<IState> To;
        std::function<bool()> Condition;
    };

    static const std::vector<Transition> EmptyTransitions;

    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    void AddTransition(const std::shared_ptr<IState>& from, const std::shared_ptr<IState>& to, Condition predicate,
                       Condition ignoreExitForFromState = {}, Condition ignoreEnterForToState = {});
    void AddAnyTransition(const std::shared_ptr<IState>& state, Condition predicate);

    // Entering the current state again does nothing. A null state is refused.
    void SetState(const std::shared_ptr<IState>& state);

    // Takes the first true any-transition, else the first true transition of the current state,
    // then ticks the (possibly new) current state.
    void Tick();

    IState* CurrentState() const { return currentState.get(); }

private:
    struct SkipConditions {
        Condition ignoreExit;
        Condition ignoreEnter;
    };

    std::vector<Transition> anyTransitions;
    std::unordered_map<std::type_index, std::vector<Transition>> transitions;
    std::unordered_map<std::type_index, std::unordered_map<std::type_index, SkipConditions>> transitionConf;
    std::shared_ptr<IState> currentState;
    std::vector<Transition> noTransitions;
    // The list of the current state's class as it was when the state was entered (node-based map
    // storage keeps it in place while other classes are added).
    const std::vector<Transition>* currentTransitions = &noTransitions;
};

}  // namespace VantorCore
