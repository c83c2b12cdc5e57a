#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/Finger.h"
#include "engine/input/InputAction.h"
#include "engine/math/Math.h"
#include "game/core/IInitializable.h"
#include "game/input/TouchControls.h"
#include "game/input/TouchEventArgs.h"

namespace Engine {
class InputSystem;
}

namespace Game {

// The game's touch source: turns the engine's finger events into start, performing and end of one
// steering touch, and swallows touches on the interface, extra fingers and touches while disabled.
//
// Two input paths: the finger path (Initialize, what the game uses) listens to the input system's
// per-finger events; the action-map path (InitializeAndSubscribeInputActionEvents) listens to the
// "Touch" map of TouchControls. The engine processes queued input in the input phase of every frame,
// before any Update, so the manager need not pump it.
class InputManager : public Engine::Component, public VantorCore::IInitializable {
public:
    using TouchEvent = Engine::Event<Engine::Object*, const TouchEventArgs&>;

    // Once only: switches the finger path on.
    void Initialize() override;
    bool IsInitialized() const { return isInitialized; }
    // Switches the action-map path on.
    void InitializeAndSubscribeInputActionEvents();
    // Undoes Initialize's subscriptions; runs when the manager is disabled.
    void DisableEnhancedTouch();
    // Disables every action of the action-map path.
    void DisableInputAction();
    void ListenInputStatus(bool status) { disableInput = status; }

    bool DisableInput() const { return disableInput; }
    void SetDisableInput(bool value) { disableInput = value; }
    bool TouchStarted() const { return touchStarted; }
    // The arguments of the last event raised.
    const TouchEventArgs& GetTouchEventArgs() const { return touchEventArgs; }
    void SetTouchEventArgs(const TouchEventArgs& args) { touchEventArgs = args; }
    TouchControls* GetTouchControls() const { return touchControls.get(); }

    // Whether the screen point (origin bottom-left, y up) is over an interface element.
    bool IsRaycastHittingUIObject(Engine::Vec2 position) const;

    // Finger path handlers.
    void FingerDown(const Engine::Finger& finger);
    void FingerTouching(const Engine::Finger& finger);
    void FingerUp(const Engine::Finger& finger);

    // Action-map path handlers.
    void StartTouch(const Engine::InputActionContext& context);
    void PerformedTouch(const Engine::InputActionContext& context);
    void EndTouch(const Engine::InputActionContext& context);

    TouchEvent OnStartTouch;
    TouchEvent OnPerformingTouch;
    TouchEvent OnEndTouch;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void EnableEnhancedTouch();
    bool DropFingerEvent(const Engine::Finger& finger, bool needsAcceptedStart) const;
    bool DropActionEvent(Engine::Vec2& position) const;
    static float GameTime();

    std::unique_ptr<TouchControls> touchControls;
    TouchEventArgs touchEventArgs;
    bool touchStarted = false;
    bool disableInput = false;
    bool isInitialized = false;
    bool fingerPathOn = false;
    Engine::ScopedConnection fingerDownConnection;
    Engine::ScopedConnection fingerMoveConnection;
    Engine::ScopedConnection fingerUpConnection;
    Engine::ScopedConnection startConnection;
    Engine::ScopedConnection performConnection;
    Engine::ScopedConnection endConnection;
};

}  // namespace Game
