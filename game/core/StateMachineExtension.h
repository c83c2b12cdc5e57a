#pragma once

#include "game/core/IStateTransitions.h"
#include "game/core/StateMachine.h"

namespace VantorCore::StateMachineExtension {

// Loads a definition into a machine: its transitions, then its any-transitions, each in the order
// listed, and enters its default state.
void RegisterStates(StateMachine& stateMachine, IStateTransitions& stateTransitions);

}  // namespace VantorCore::StateMachineExtension
