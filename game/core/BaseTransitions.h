#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "game/core/IStateTransitions.h"

namespace VantorCore {

// The states and transitions of one owner (the context the states work on). A subclass creates its
// state objects in InitStatesObjects, names the first state in GetDefaultState and adds transitions
// in the two Define hooks. C++ cannot call a subclass's overrides from the base constructor, so the
// four hooks run, in that order, on the first read of DefaultState, Transitions or AnyTransitions.
template <class TContext>
class BaseTransitions : public IStateTransitions {
public:
    explicit BaseTransitions(TContext& context) : context(context) {}

    TContext& Context() const { return context; }

    std::shared_ptr<IState> DefaultState() override {
        EnsureDefined();
        return defaultState;
    }
    const std::vector<TransitionDefinition>& Transitions() override {
        EnsureDefined();
        return transitions;
    }
    const std::vector<AnyTransitionDefinition>& AnyTransitions() override {
        EnsureDefined();
        return anyTransitions;
    }

protected:
    virtual std::shared_ptr<IState> GetDefaultState() = 0;
    virtual void InitStatesObjects() = 0;
    virtual void DefineTransitions() = 0;
    virtual void DefineAnyTransitions() = 0;

    void AddAnyTransition(std::shared_ptr<IState> to, Condition condition) {
        anyTransitions.push_back({std::move(to), std::move(condition)});
    }
    void AddTransition(std::shared_ptr<IState> from, std::shared_ptr<IState> to, Condition condition,
                       Condition ignoreExitForFromState = {}, Condition ignoreEnterForToState = {}) {
        transitions.push_back({std::move(from), std::move(to), std::move(condition), std::move(ignoreExitForFromState),
                               std::move(ignoreEnterForToState)});
    }

private:
    void EnsureDefined() {
        if (defined) return;
        defined = true;
        InitStatesObjects();
        defaultState = GetDefaultState();
        DefineTransitions();
        DefineAnyTransitions();
    }

    TContext& context;
    std::vector<AnyTransitionDefinition> anyTransitions;
    std::vector<TransitionDefinition> transitions;
    std::shared_ptr<IState> defaultState;
    bool defined = false;
};

}  // namespace VantorCore
