/*
 * Copies a transition definition into a machine. The default state is entered last, because
 * SetState binds the outgoing list on entry; a null default leaves the current state alone.
 */
#include "game/core/StateMachineExtension.h"

namespace VantorCore::StateMachineExtension {

void RegisterStates(StateMachine& stateMachine, IStateTransitions& stateTransitions) {
    for (const auto& t : stateTransitions.Transitions())
        stateMachine.AddTransition(t.from, t.to, t.condition, t.ignoreExitForFromState, t.ignoreEnterForToState);
    for (const auto& t : stateTransitions.AnyTransitions()) stateMachine.AddAnyTransition(t.to, t.condition);
    if (auto state = stateTransitions.DefaultState()) stateMachine.SetState(state);
}

}  // namespace VantorCore::StateMachineExtension
