/*
 * Raises a state's enter, exit and tick events and copies authored states into fresh objects for
 * run time. Every Clone creates its own concrete type, has CopyAuthoredTo fill the shared fields
 * and then adds the fields that type declares. The events are not copied, so handlers connected to
 * a copy never fire for the authored state.
 */
#include "game/presentation/camera/BaseState.h"

namespace VantorCore {

void BaseState::OnEnter() const {
    if (EnterEvent.HandlerCount() > 0) EnterEvent.Invoke(*this);
}

void BaseState::OnExit() const {
    if (ExitEvent.HandlerCount() > 0) ExitEvent.Invoke(*this);
}

void BaseState::Tick() const {
    if (TickEvent.HandlerCount() > 0) TickEvent.Invoke(*this);
}

// A field added to BaseState has to be copied here as well, or all three Clone methods leave it at
// its default.
void BaseState::CopyAuthoredTo(BaseState& other) const {
    other.name = name;
    other.hasEnterMethod = hasEnterMethod;
    other.hasExitMethod = hasExitMethod;
    other.hasTickMethod = hasTickMethod;
    other.enterMethod = enterMethod;
    other.exitMethod = exitMethod;
    other.tickMethod = tickMethod;
    other.methodNames = methodNames;
    other.currentEnterName = currentEnterName;
    other.currentExitName = currentExitName;
    other.currentTickName = currentTickName;
}

std::shared_ptr<BaseState> BaseState::Clone() const {
    auto copy = std::make_shared<BaseState>();
    CopyAuthoredTo(*copy);
    return copy;
}

std::shared_ptr<BaseState> AIState::Clone() const {
    auto copy = std::make_shared<AIState>();
    CopyAuthoredTo(*copy);
    copy->lockMethods = lockMethods;
    copy->classRef = classRef;
    return copy;
}

std::shared_ptr<BaseState> FsmState::Clone() const {
    auto copy = std::make_shared<FsmState>();
    CopyAuthoredTo(*copy);
    copy->classRef = classRef;
    return copy;
}

}  // namespace VantorCore
