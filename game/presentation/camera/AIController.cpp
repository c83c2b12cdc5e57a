/*
 * Runs a copy of an authored state machine on the object this component belongs to. Waking makes
 * the copy, picks the component on the same object whose class name matches the copy's classRef,
 * and connects the state events to that component's method table. InitAI then has the copy
 * register its states with the condition functions supplied by that time, and Update ticks it only
 * while AIEnabled is set and InitAI has succeeded. Problems are collected in errors rather than
 * thrown, so the controller stays alive with whatever hooks and transitions could be set up.
 */
#include "game/presentation/camera/AIController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/storage/Log.h"

namespace VantorCore {

AIController::AIController(std::shared_ptr<const AIStateMachine> machine)
    : stateMachine(std::move(machine)) {}

void AIController::Fail(std::string message) {
    Engine::Log::Error(message);
    errors.push_back(std::move(message));
}

// Only the first call with a machine copies it, so Awake and SetConditionParameter may come in
// either order and still share one copy.
void AIController::CopyMachine() {
    if (cloneStateMachine || !stateMachine) return;
    cloneStateMachine = stateMachine->CloneMachine();
    cloneStateMachine->CloneTransitions();
}

void AIController::Awake() {
    CopyMachine();
    if (!StateMachine() || !StateMachine()->VisualTransitions()) {
        Fail("State Machine is Null");
        return;
    }
    classRef = StateMachine()->classRef;

    Engine::Component* component = nullptr;
    IAIControllable* controllable = nullptr;
    for (IAIControllable* c : GetGameObject().GetComponents<IAIControllable>()) {
        if (c->AIClassName() == classRef.Type()) {
            controllable = c;
            // The interface does not derive from Component, so this is a cross-cast; it gives null
            // when the implementing object is not a component, which is treated as no match below.
            component = dynamic_cast<Engine::Component*>(c);
            break;
        }
    }
    if (!controllable || !component) {
        Fail("AI Controller is missing AI State Machine class: " + classRef.Type());
        return;
    }
    StateMachine()->SetConditionsFromTransitions();
    BindMethods(*component, *controllable);
}

void AIController::BindMethods(Engine::Component& component, IAIControllable& controllable) {
    const std::vector<std::string> names = controllable.AIMethods().Names();
    auto known = [&](const std::string& n) {
        return std::find(names.begin(), names.end(), n) != names.end();
    };
    const std::string className(controllable.AIClassName());
    Engine::Ref<Engine::Component> target = &component;
    const std::string componentName = component.Name();

    // The method is looked up again at each call: the table may be the component's to change, and
    // a component that is gone by then is reported rather than called.
    auto handler = [target, &controllable, componentName](std::string method) {
        return [target, &controllable, componentName, method](const BaseState&) {
            // The reference to controllable is valid only while the component lives, so the Ref is
            // tested before the table is touched.
            const AIMethodTable::Method* m = target.Get() ? controllable.AIMethods().Find(method) : nullptr;
            if (!m) {
                Engine::Log::Error("Component:" + componentName + " does not have the method: " + method);
                return;
            }
            (*m)();
        };
    };

    for (const auto& state : StateMachine()->cloneTransitions->States()) {
        const std::string enter = state->enterMethod >= 0 ? state->currentEnterName : std::string();
        const std::string exit = state->exitMethod >= 0 ? state->currentExitName : std::string();
        const std::string tick = state->tickMethod >= 0 ? state->currentTickName : std::string();
        // All three hooks are checked before any is connected, so a state is bound completely or
        // not at all. With enterMethod 0 and tickMethod -1, the enter name must be known and the
        // tick hook is skipped.
        const bool missing = (state->enterMethod >= 0 && !known(enter)) ||
                             (state->exitMethod >= 0 && !known(exit)) ||
                             (state->tickMethod >= 0 && !known(tick));
        if (missing) {
            Fail(state->name + " state doesn't have same method with class: " + className);
            return;  // the states after this one stay unbound
        }
        if (state->enterMethod >= 0) state->EnterEvent.Connect(handler(enter));
        if (state->exitMethod >= 0) state->ExitEvent.Connect(handler(exit));
        if (state->tickMethod >= 0) state->TickEvent.Connect(handler(tick));
    }
    methodsBound = true;
}

void AIController::SetConditionParameter(const std::string& key, VisualStateMachine::Condition function) {
    CopyMachine();
    if (StateMachine()) StateMachine()->SetConditionParameter(key, std::move(function));
}

// Unlike SetConditionParameter, this does not make the copy, so a call before the copy exists has
// no effect.
void AIController::SetCondition(const std::string& key, VisualStateMachine::Condition function) {
    if (StateMachine()) StateMachine()->SetCondition(key, std::move(function));
}

void AIController::InitAI() {
    if (aiInitialized) return;
    if (!StateMachine()) {
        Fail("State Machine is Null");
        return;
    }
    StateMachine()->RegisterStates();
    for (const std::string& e : StateMachine()->RegistrationErrors()) errors.push_back(e);
    // Set even when registration reported errors: the machine runs with what was accepted, and a
    // second InitAI call adds no duplicate errors.
    aiInitialized = true;
}

void AIController::Update() {
    if (AIEnabled && aiInitialized && StateMachine()) StateMachine()->Tick();
}

}  // namespace VantorCore
