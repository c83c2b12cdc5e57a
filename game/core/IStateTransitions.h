#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "game/core/IState.h"

namespace VantorCore {

// A definition of one owner's states: the state to start in, its transitions and any-transitions.
class IStateTransitions {
public:
    using Condition = std::function<bool()>;

    struct TransitionDefinition {
        std::shared_ptr<IState> from;
        std::shared_ptr<IState> to;
        Condition condition;
        Condition ignoreExitForFromState;  // empty: none
        Condition ignoreEnterForToState;   // empty: none
    };
    struct AnyTransitionDefinition {
        std::shared_ptr<IState> to;
        Condition condition;
    };

    virtual ~IStateTransitions() = default;
    virtual std::shared_ptr<IState> DefaultState() = 0;
    virtual const std::vector<TransitionDefinition>& Transitions() = 0;
    virtual const std::vector<AnyTransitionDefinition>& AnyTransitions() = 0;
};

}  // namespace VantorCore
