#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/presentation/camera/BaseState.h"
#include "game/presentation/camera/ClassTypeReference.h"
#include "game/presentation/camera/TransitionDefiner.h"

namespace VantorCore {

// The authored graph of a visual state machine (states, condition names, transitions by index)
// plus what registration builds from it. Authored assets are never changed: a machine works on a
// Clone, which holds run-time copies of the states.
class BaseVisualTransitions {
public:
    using Condition = std::function<bool()>;

    struct AnyEntry {
        BaseState* to = nullptr;
        Condition condition;
    };
    struct Entry {
        BaseState* from = nullptr;
        BaseState* to = nullptr;
        Condition condition;
        Condition skipExit;  // always empty: the authored graph has no skip conditions
        Condition skipEnter;
    };

    std::vector<std::shared_ptr<BaseState>> states;
    std::vector<std::string> conditions;
    int defaultState = 0;
    ClassTypeReference context;
    std::vector<TransitionDefiner> definedTransitions;
    std::vector<AnyTransitionDefiner> anyDefinedTransitions;

    // Run time.
    std::map<std::string, Condition> conditionDict;
    std::vector<std::shared_ptr<BaseState>> cloneStates;
    std::vector<AnyEntry> anyTransitions;
    std::vector<Entry> transitions;
    BaseState* DefaultState = nullptr;

    // The run-time copies once made, else the authored states.
    const std::vector<std::shared_ptr<BaseState>>& States() const {
        return cloneStates.empty() ? states : cloneStates;
    }

    // A run-time copy: the authored fields and definers, and a copy of every state in order.
    std::unique_ptr<BaseVisualTransitions> Clone() const;

    // Builds the transition lists from the definers with the given condition functions. An
    // authoring error (an index outside its list, a condition name without a function) is written
    // to `errors` and that transition is left out; false when anything was left out or there is no
    // default state.
    bool Init(const std::map<std::string, Condition>& conditionFunctions, std::vector<std::string>& errors);
};

}  // namespace VantorCore
