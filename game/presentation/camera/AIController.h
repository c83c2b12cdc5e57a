#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/presentation/camera/AIMethodTable.h"
#include "game/presentation/camera/VisualStateMachine.h"

namespace VantorCore {

// Runs an authored visual state machine on its object. At creation it copies the machine and
// binds each state's enter, exit and tick hooks to the named methods of the component on the same
// object whose class the machine names. The owner then supplies one function per condition name,
// calls InitAI and sets AIEnabled; from then on the machine ticks every frame.
//
// The controlled component must have registered its methods before the controller wakes (add it
// to the object first, and register in its constructor).
class AIController : public Engine::Component {
public:
    explicit AIController(std::shared_ptr<const AIStateMachine> machine = nullptr);

    std::shared_ptr<const AIStateMachine> stateMachine;  // authored, never changed
    bool AIEnabled = false;

    // The run-time copy; null when no machine was given.
    AIStateMachine* StateMachine() const { return cloneStateMachine.get(); }
    const ClassTypeReference& ClassRef() const { return classRef; }
    bool AIInitialized() const { return aiInitialized; }
    // Whether every state's hooks were bound to the controlled component.
    bool MethodsBound() const { return methodsBound; }
    // What went wrong at creation and registration, in order (also written to the log).
    const std::vector<std::string>& Errors() const { return errors; }

    void SetConditionParameter(const std::string& key, VisualStateMachine::Condition function);
    void SetCondition(const std::string& key, VisualStateMachine::Condition function);
    void InitAI();

protected:
    void Awake() override;
    void Update() override;

private:
    void CopyMachine();
    void BindMethods(Engine::Component& component, IAIControllable& controllable);
    void Fail(std::string message);

    std::unique_ptr<AIStateMachine> cloneStateMachine;
    ClassTypeReference classRef;
    bool aiInitialized = false;
    bool methodsBound = false;
    std::vector<std::string> errors;
};

}  // namespace VantorCore
