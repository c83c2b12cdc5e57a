#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "game/presentation/camera/ClassTypeReference.h"

namespace VantorCore {

// One authored state of a visual state machine. Its name is its identity: transitions are kept per
// name, so two states with one name share their outgoing transitions. The enter, exit and tick hooks
// name methods of the controlled component; an index below 0 means the state has no such hook.
class BaseState {
public:
    BaseState() = default;
    explicit BaseState(std::string stateName) : name(std::move(stateName)) {}
    virtual ~BaseState() = default;
    BaseState(const BaseState&) = delete;
    BaseState& operator=(const BaseState&) = delete;

    std::string name;
    bool hasEnterMethod = false;
    bool hasExitMethod = false;
    bool hasTickMethod = false;
    int enterMethod = -1;
    int exitMethod = -1;
    int tickMethod = -1;
    std::vector<std::string> methodNames;
    std::string currentEnterName;
    std::string currentExitName;
    std::string currentTickName;

    // Raised with the state itself as the sender.
    Engine::Event<const BaseState&> EnterEvent;
    Engine::Event<const BaseState&> ExitEvent;
    Engine::Event<const BaseState&> TickEvent;

    void OnEnter() const;
    void OnExit() const;
    void Tick() const;

    // A run-time copy of the authored fields, with no handlers attached.
    virtual std::shared_ptr<BaseState> Clone() const;

protected:
    void CopyAuthoredTo(BaseState& other) const;
};

class AIState : public BaseState {
public:
    using BaseState::BaseState;
    bool lockMethods = false;
    ClassTypeReference classRef;
    std::shared_ptr<BaseState> Clone() const override;
};

class FsmState : public BaseState {
public:
    using BaseState::BaseState;
    ClassTypeReference classRef;
    std::shared_ptr<BaseState> Clone() const override;
};

}  // namespace VantorCore
