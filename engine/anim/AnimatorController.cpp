/*
 * Fills and searches the state machine's lists by linear scan; states and parameters stay unique
 * by name, while transitions are appended unchecked.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace Engine {

void AnimatorController::AddState(AnimatorState state) {
    for (auto& s : states) {
        if (s.name == state.name) {
            // Replacing in place keeps the state's position, and the default, held by name, still
            // resolves.
            s = std::move(state);
            return;
        }
    }
    // Copies the name before the move below can empty it.
    if (states.empty() && defaultState.empty()) defaultState = state.name;
    states.push_back(std::move(state));
}

bool AnimatorController::SetDefaultState(const std::string& name) {
    if (!FindState(name)) return false;
    defaultState = name;
    return true;
}

// The result points into the vector, so a later AddState can invalidate it.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
    for (const auto& s : states)
        if (s.name == name) return &s;
    return nullptr;
}

void AnimatorController::AddParameter(AnimatorParameter parameter) {
    for (auto& p : parameters) {
        if (p.name == parameter.name) {
            p = std::move(parameter);
            return;
        }
    }
    parameters.push_back(std::move(parameter));
}

void AnimatorController::AddTransition(AnimatorTransition transition) {
    transitions.push_back(std::move(transition));
}

std::vector<AnimationClipPtr> AnimatorController::Clips() const {
    std::vector<AnimationClipPtr> out;
    // Compares pointers, so two different clips sharing a name are both listed.
    for (const auto& s : states)
        if (s.clip && std::find(out.begin(), out.end(), s.clip) == out.end()) out.push_back(s.clip);
    return out;
}

}  // namespace Engine
