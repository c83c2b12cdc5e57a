#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"

namespace Engine {

// A named group of actions enabled and disabled together, e.g. a "Touch" map with a press, a
// position and a pass-through touch action.
class InputActionMap {
public:
    InputActionMap(std::string name, InputSystem& system);
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& Name() const { return name; }

    // Names are unique within a map; adding a second action of the same name throws.
    InputAction& AddAction(std::string actionName, InputActionType type, std::string_view bindingPath = {},
                           std::string_view interactions = {});
    // Null when missing, unless throwIfNotFound (std::out_of_range naming the map and the action).
    InputAction* FindAction(std::string_view actionName, bool throwIfNotFound = false) const;
    bool Contains(const InputAction& action) const;
    std::vector<InputAction*> Actions() const;

    void Enable();
    void Disable();
    // True when every action of the map is enabled.
    bool Enabled() const;

private:
    std::string name;
    InputSystem* system;
    std::vector<std::unique_ptr<InputAction>> actions;
};

}  // namespace Engine
