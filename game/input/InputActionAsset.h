#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputActionMap.h"

namespace Engine {
class InputSystem;
}

namespace Game {

// One binding as the asset describes it.
struct InputBinding {
    std::string path;
    std::string interactions;
    std::string action;  // the action's name within its map
    std::string map;
};

// A set of action maps read from a JSON text:
//   { "name": "...", "controlSchemes": [],
//     "maps": [ { "name": "...",
//                 "actions":  [ { "name": "...", "type": "Button" | "Value" | "PassThrough",
//                                 "expectedControlType": "...", "initialStateCheck": bool } ],
//                 "bindings": [ { "path": "...", "interactions": "...", "action": "..." } ] } ] }
// A malformed text, an unknown action type, a binding to a missing action or an unknown binding path
// throws std::invalid_argument saying where.
class InputActionAsset {
public:
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view json, Engine::InputSystem& system);

    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    const std::string& Name() const { return name; }

    // Null when missing, unless throwIfNotFound (std::out_of_range naming it).
    Engine::InputActionMap* FindActionMap(std::string_view mapName, bool throwIfNotFound = false) const;
    // "Map/Action", or an action name searched in every map in order.
    Engine::InputAction* FindAction(std::string_view actionNameOrPath, bool throwIfNotFound = false) const;
    bool Contains(const Engine::InputAction& action) const;
    std::vector<Engine::InputAction*> Actions() const;
    const std::vector<InputBinding>& Bindings() const { return bindings; }
    // The index of the first binding whose path matches the mask's path (case-insensitive), with its
    // action; -1 and null when none does.
    int FindBinding(const InputBinding& mask, Engine::InputAction*& action) const;

    // Restrictions the asset applies to all its maps. Our maps bind to pointer controls directly,
    // so these are carried for callers that ask, and are empty unless set.
    std::optional<InputBinding> bindingMask;
    std::optional<std::vector<std::string>> devices;
    const std::vector<std::string>& ControlSchemes() const { return controlSchemes; }

    void Enable();
    void Disable();

private:
    InputActionAsset() = default;

    std::string name;
    std::vector<std::unique_ptr<Engine::InputActionMap>> maps;
    std::vector<InputBinding> bindings;
    std::vector<std::string> controlSchemes;
};

}  // namespace Game
