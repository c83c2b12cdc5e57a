/*
 * Builds and owns a set of input actions and switches them on and off as a group. AddAction
 * creates each action against the map's input system and returns a reference that stays good as
 * the list grows, because the actions sit behind unique pointers. Lookups are linear scans in the
 * order of adding.
 */
#include "engine/input/InputActionMap.h"

#include <stdexcept>

#include "engine/input/InputSystem.h"

namespace Engine {

InputActionMap::InputActionMap(std::string name, InputSystem& system)
    : name(std::move(name)), system(&system) {}

InputAction& InputActionMap::AddAction(std::string actionName, InputActionType type,
                                       std::string_view bindingPath, std::string_view interactions) {
    // Tested before anything is built, so a refused duplicate leaves the map as it was. The
    // comparison is case-sensitive.
    if (FindAction(actionName))
        throw std::invalid_argument("input action map \"" + name + "\" already has an action \"" +
                                    actionName + "\"");
    auto action = std::make_unique<InputAction>(std::move(actionName), type, *system);
    // A bad path throws while only the local pointer owns the action, so no half-bound action
    // stays in the map.
    if (!bindingPath.empty()) action->AddBinding(bindingPath, interactions);
    actions.push_back(std::move(action));
    return *actions.back();
}

InputAction* InputActionMap::FindAction(std::string_view actionName, bool throwIfNotFound) const {
    for (const auto& a : actions)
        if (a->Name() == actionName) return a.get();
    if (throwIfNotFound)
        throw std::out_of_range("input action map \"" + name + "\" has no action \"" +
                                std::string(actionName) + "\"");
    return nullptr;
}

bool InputActionMap::Contains(const InputAction& action) const {
    for (const auto& a : actions)
        if (a.get() == &action) return true;
    return false;
}

std::vector<InputAction*> InputActionMap::Actions() const {
    std::vector<InputAction*> out;
    for (const auto& a : actions) out.push_back(a.get());
    return out;
}

void InputActionMap::Enable() {
    for (auto& a : actions) a->Enable();
}

void InputActionMap::Disable() {
    for (auto& a : actions) a->Disable();
}

bool InputActionMap::Enabled() const {
    // An empty map counts as disabled; the loop alone would report true.
    if (actions.empty()) return false;
    for (const auto& a : actions)
        if (!a->Enabled()) return false;
    return true;
}

}  // namespace Engine
