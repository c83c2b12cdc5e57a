#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/presentation/camera/BaseVisualTransitions.h"
#include "game/presentation/camera/ClassTypeReference.h"

namespace VantorCore {

// A finite-state machine whose graph is data. It ticks like the code-defined StateMachine (the
// first true any-transition wins, else the first true transition of the current state, then the
// current state ticks), but states are keyed by their names instead of their classes.
class VisualStateMachine {
public:
    using Condition = std::function<bool()>;

    struct VisualTransition {
        BaseState* To = nullptr;
        std::function<bool()> Condition;
    };

    static const std::vector<VisualTransition> EmptyTransitions;

    VisualStateMachine() = default;
    virtual ~VisualStateMachine() = default;
    VisualStateMachine(const VisualStateMachine&) = delete;
    VisualStateMachine& operator=(const VisualStateMachine&) = delete;

    std::string name;  // the asset's name, for messages
    ClassTypeReference classRef;
    std::shared_ptr<const BaseVisualTransitions> transitions;
    std::unique_ptr<BaseVisualTransitions> cloneTransitions;
    std::map<std::string, Condition> ConditionDict;

    // The run-time copy once made, else the authored asset (null when there is neither).
    const BaseVisualTransitions* VisualTransitions() const {
        return cloneTransitions ? cloneTransitions.get() : transitions.get();
    }
    // Makes the run-time copy when there is none yet.
    void CloneTransitions();

    void SetConditionParameter(const std::string& key, Condition function);
    void SetCondition(const std::string& key, Condition function);
    Condition GetCondition(const std::string& key) const;
    void SetConditionsFromTransitions();

    // Registers the authored transitions with the condition functions as they are now and enters
    // the default state. Authoring errors are logged and kept in RegistrationErrors(); the
    // transitions they concern are left out. False when there is nothing to register.
    bool RegisterStates();
    const std::vector<std::string>& RegistrationErrors() const { return registrationErrors; }

    void SetState(BaseState* state);
    void Tick();
    BaseState* CurrentState() const { return currentState; }

private:
    struct SkipConditions {
        Condition skipExit;
        Condition skipEnter;
    };
    void AddTransition(BaseState* from, BaseState* to, Condition condition, Condition skipExit,
                       Condition skipEnter);

    std::vector<VisualTransition> anyTransitions;
    std::map<std::string, std::map<std::string, SkipConditions>> transitionConf;
    // Node-based storage keeps a list in place while lists of other names are added.
    std::map<std::string, std::vector<VisualTransition>> transitionsByName;
    BaseState* currentState = nullptr;
    const std::vector<VisualTransition>* currentTransitions = &EmptyTransitions;
    std::vector<std::string> registrationErrors;
};

// The machine an AIController runs.
class AIStateMachine : public VisualStateMachine {
public:
    // A run-time copy of the authored machine (its name, class and transition asset), before
    // anything was registered.
    std::unique_ptr<AIStateMachine> CloneMachine() const;
};

}  // namespace VantorCore
