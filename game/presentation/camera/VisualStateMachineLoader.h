#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/presentation/camera/AIMethodTable.h"
#include "game/presentation/camera/VisualStateMachine.h"

namespace VantorCore {

// Reads an authored visual state machine from JSON:
//
//   { "name": "CameraStates", "classRef": "Game.CameraManager", "defaultState": "Preparing",
//     "states": [ { "name": "Preparing", "enterMethod": "PreparingStateEnter" }, ... ],
//     "conditions": [ "Preparing", ... ],
//     "definedTransitions": [ { "fromState": "Start", "toState": "Game", "condition": "Game" } ],
//     "anyDefinedTransitions": [ { "toState": "Preparing", "condition": "Preparing" } ] }
//
// States and conditions are referred to by name or by index; "exitMethod" and "tickMethod" are
// optional like "enterMethod". Every problem is reported with the source, the path of the field and
// what was expected; a machine with any problem is not handed out.
struct VisualStateMachineLoadResult {
    std::shared_ptr<const AIStateMachine> machine;
    std::vector<std::string> errors;
    bool Ok() const { return machine != nullptr; }
};

class VisualStateMachineLoader {
public:
    // With `methods`, every method a state names must be in that table too.
    static VisualStateMachineLoadResult FromJson(std::string_view text, std::string_view source,
                                                 const AIMethodTable* methods = nullptr);
    static VisualStateMachineLoadResult FromFile(const std::string& path,
                                                 const AIMethodTable* methods = nullptr);
};

}  // namespace VantorCore
