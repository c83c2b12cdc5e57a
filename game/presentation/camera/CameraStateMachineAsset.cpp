/*
 * Holds the camera state machine as JSON text and turns it into one shared machine on first
 * request. The loader is given the enter-method names that CameraManager lists, so the text can be
 * loaded before any manager exists.
 */
#include "game/presentation/camera/CameraStateMachineAsset.h"

#include "engine/storage/Log.h"
#include "game/presentation/camera/CameraManager.h"
#include "game/presentation/camera/VisualStateMachineLoader.h"

namespace Game {

// State names here must stay equal to those in CameraStateNames, which link a machine state to its
// enum value. The returned view points at static storage, so it stays valid after the call.
std::string_view CameraStateMachineJson() {
    static constexpr std::string_view text = R"json({
  "name": "CameraStates",
  "classRef": "Game.CameraManager",
  "context": "Game.CameraManager",
  "defaultState": "Preparing",
  "states": [
    { "name": "Preparing",   "enterMethod": "PreparingStateEnter" },
    { "name": "Start",       "enterMethod": "StartStateEnter" },
    { "name": "Game",        "enterMethod": "GameStateEnter" },
    { "name": "BeforeBonus", "enterMethod": "BeforeBonusStateEnter" },
    { "name": "Bonus",       "enterMethod": "BonusStateEnter" },
    { "name": "Finish",      "enterMethod": "FinishStateEnter" },
    { "name": "Special1",    "enterMethod": "Special1StateEnter" },
    { "name": "Special2",    "enterMethod": "Special2StateEnter" },
    { "name": "Special3",    "enterMethod": "Special3StateEnter" }
  ],
  "conditions": [ "Preparing", "Start", "Game", "BeforeBonus", "Bonus", "Finish",
                  "Special1", "Special2", "Special3" ],
  "anyDefinedTransitions": [
    { "name": "ToPreparing",   "toState": "Preparing",   "condition": "Preparing" },
    { "name": "ToStart",       "toState": "Start",       "condition": "Start" },
    { "name": "ToGame",        "toState": "Game",        "condition": "Game" },
    { "name": "ToBeforeBonus", "toState": "BeforeBonus", "condition": "BeforeBonus" },
    { "name": "ToBonus",       "toState": "Bonus",       "condition": "Bonus" },
    { "name": "ToFinish",      "toState": "Finish",      "condition": "Finish" },
    { "name": "ToSpecial1",    "toState": "Special1",    "condition": "Special1" },
    { "name": "ToSpecial2",    "toState": "Special2",    "condition": "Special2" },
    { "name": "ToSpecial3",    "toState": "Special3",    "condition": "Special3" }
  ]
})json";
    return text;
}

// The static initialiser runs once, even if several threads call first. Its result is kept
// whatever it is, so a null from a failed load is returned again rather than retried.
std::shared_ptr<const VantorCore::AIStateMachine> CameraStateMachine() {
    static const std::shared_ptr<const VantorCore::AIStateMachine> machine = [] {
        VantorCore::AIMethodTable names;  // what the states may name; only the names are read here
        // The bodies are empty because this table lives only until the load returns; the manager
        // registers the real methods itself.
        for (std::string_view n : CameraManager::StateEnterMethodNames)
            names.RegisterMethod(std::string(n), [] {});
        auto result =
            VantorCore::VisualStateMachineLoader::FromJson(CameraStateMachineJson(), "CameraStates", &names);
        // Errors are logged whether or not a machine came back.
        for (const auto& e : result.errors) Engine::Log::Error(e);
        return result.machine;
    }();
    return machine;
}

}  // namespace Game
