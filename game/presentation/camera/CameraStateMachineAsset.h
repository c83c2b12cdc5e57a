#pragma once

#include <memory>
#include <string_view>

#include "game/presentation/camera/VisualStateMachine.h"

namespace Game {

// The camera's authored state machine: one state per camera state, each entering through its
// CameraManager method, one condition per state, and an any-transition to every state taken while
// its condition holds.
std::string_view CameraStateMachineJson();

// Loaded once and shared (the controller works on its own copy). Null, with the problems logged,
// if the text above ever stops loading.
std::shared_ptr<const VantorCore::AIStateMachine> CameraStateMachine();

}  // namespace Game
