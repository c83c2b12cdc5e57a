#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace Engine {

struct AnimatorState {
    std::string name;
    AnimationClipPtr clip;  // may be empty: the state then animates nothing
    float speed = 1.0f;
    // The state repeats when this is set or when its clip loops.
    bool loop = false;
};

enum class AnimatorParameterType { Float, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    bool defaultBool = false;
};

struct AnimatorCondition {
    enum class Mode {
        If,       // bool or trigger is set
        IfNot,    // bool is clear
        Greater,  // float > threshold
        Less,     // float < threshold
    };
    Mode mode = Mode::If;
    std::string parameter;
    float threshold = 0.0f;
};

// A move from one state to another, taken when all its conditions hold (and, with an exit time, once
// the source state's normalized time has reached it). Taking it consumes the triggers it tests.
struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    float duration = 0.0f;  // seconds of cross-fade
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;             // normalized time of the source state
    bool canTransitionToSelf = false;  // for any-state transitions
};

// The data of a state machine: named states, parameters with defaults and transitions. One layer.
class AnimatorController {
public:
    AnimatorController() = default;

    // Adding a state with an existing name replaces it. The first state added is the default until
    // SetDefaultState names another.
    void AddState(AnimatorState state);
    bool SetDefaultState(const std::string& name);
    const std::string& DefaultState() const { return defaultState; }
    const AnimatorState* FindState(const std::string& name) const;
    const std::vector<AnimatorState>& States() const { return states; }

    void AddParameter(AnimatorParameter parameter);
    const std::vector<AnimatorParameter>& Parameters() const { return parameters; }

    void AddTransition(AnimatorTransition transition);
    const std::vector<AnimatorTransition>& Transitions() const { return transitions; }

    // Every distinct clip the states use, in state order.
    std::vector<AnimationClipPtr> Clips() const;

private:
    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

}  // namespace Engine
