/*
 * Filters raw finger events and action callbacks and hands the survivors to listeners as
 * OnStartTouch, OnPerformingTouch and OnEndTouch. Finger handlers pass through DropFingerEvent,
 * action handlers through DropActionEvent, and both filters finish with the same interface hit
 * test. Either path stores its sample in touchEventArgs before raising an event, so the getter and
 * the event agree. After Initialize, the finger connections follow the component's enable and
 * disable; the action connections are made by their own call and released in OnDestroy.
 */
#include "game/input/InputManager.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/storage/Log.h"
#include "engine/time/Time.h"
#include "game/input/UiHitTest.h"

namespace Game {

namespace {
// With create set, the system comes back by reference and so exists whenever a world does;
// otherwise the pointer may be null. Without a current world both forms give null, so callers
// check either way.
Engine::InputSystem* CurrentInputSystem(bool create) {
    Engine::World* world = Engine::World::TryCurrent();
    if (!world) return nullptr;
    return create ? &world->System<Engine::InputSystem>() : world->GetSystem<Engine::InputSystem>();
}
}  // namespace

float InputManager::GameTime() {
    return static_cast<float>(Engine::Time::TimeSinceStart());
}

// The flag is set even when no world was current and nothing got connected; a later OnEnable then
// tries again.
void InputManager::Initialize() {
    if (isInitialized) return;
    EnableEnhancedTouch();
    isInitialized = true;
}

void InputManager::EnableEnhancedTouch() {
    Engine::InputSystem* input = CurrentInputSystem(true);
    // Initialize and OnEnable can both ask for the path; fingerPathOn leaves the existing
    // connections in place on a repeat.
    if (!input || fingerPathOn) return;
    // The input system treats the mouse as finger 0 while its button is held, so a desktop pointer
    // steers like a finger without a separate simulation switch.
    fingerDownConnection = input->OnFingerDown.Connect([this](const Engine::Finger& f) { FingerDown(f); });
    fingerMoveConnection =
        input->OnFingerMove.Connect([this](const Engine::Finger& f) { FingerTouching(f); });
    fingerUpConnection = input->OnFingerUp.Connect([this](const Engine::Finger& f) { FingerUp(f); });
    // Set only once all three handlers are connected, so an early return above leaves the next
    // call free to retry.
    fingerPathOn = true;
}

void InputManager::DisableEnhancedTouch() {
    fingerDownConnection.Disconnect();
    fingerMoveConnection.Disconnect();
    fingerUpConnection.Disconnect();
    // Without this reset, EnableEnhancedTouch would return early and the path would stay off after
    // a re-enable.
    fingerPathOn = false;
}

void InputManager::OnEnable() {
    // Back from a disable: the finger path comes back as Initialize left it.
    if (isInitialized) EnableEnhancedTouch();
}

void InputManager::OnDisable() {
    DisableEnhancedTouch();
}

// The connections go first because resetting touchControls destroys the actions they are attached
// to.
void InputManager::OnDestroy() {
    startConnection.Disconnect();
    performConnection.Disconnect();
    endConnection.Disconnect();
    touchControls.reset();
}

// Goes through the shared hit test, so during a UiClearPointScope for this very point the answer
// is false without asking the interface.
bool InputManager::IsRaycastHittingUIObject(Engine::Vec2 position) const {
    return IsScreenPointOverUi(position);
}

// The filters, in this order: disabled, more than one finger, not the first finger, no accepted
// start yet (moves and ups), over the interface.
bool InputManager::DropFingerEvent(const Engine::Finger& finger, bool needsAcceptedStart) const {
    if (disableInput) return true;
    const Engine::InputSystem* input = CurrentInputSystem(false);
    // Counts all active fingers, so a second finger silences finger 0 as well, not just itself.
    // Without an input system the count is skipped.
    if (input && input->ActiveFingers().size() > 1) return true;
    if (finger.index != 0) return true;
    if (needsAcceptedStart && !touchStarted) return true;
    // Asked last, so the hit test runs only for events that pass every other filter.
    if (IsRaycastHittingUIObject(finger.screenPosition)) return true;
    return false;
}

void InputManager::FingerDown(const Engine::Finger& finger) {
    // Passes false because this handler is the one that sets touchStarted; a dropped press does
    // not set it.
    if (DropFingerEvent(finger, false)) return;
    touchStarted = true;
    touchEventArgs = TouchEventArgs(finger.screenPosition, GameTime());
    OnStartTouch.Invoke(this, touchEventArgs);
}

void InputManager::FingerTouching(const Engine::Finger& finger) {
    if (DropFingerEvent(finger, true)) return;
    // A finger held still reports the sample of its last movement again.
    if (finger.phase != Engine::TouchPhase::Stationary)
        touchEventArgs = TouchEventArgs(finger.screenPosition, GameTime());
    // The filter above has just found the finger clear of the interface; the steering asks again.
    const UiClearPointScope clear(finger.screenPosition);
    // The scope above lives until the handler returns, so it covers every listener called here.
    OnPerformingTouch.Invoke(this, touchEventArgs);
}

void InputManager::FingerUp(const Engine::Finger& finger) {
    if (DropFingerEvent(finger, true)) return;
    // Unlike a move, an accepted release takes a fresh sample whatever the finger's phase, so
    // listeners get the release point and time.
    touchEventArgs = TouchEventArgs(finger.screenPosition, GameTime());
    OnEndTouch.Invoke(this, touchEventArgs);
}

void InputManager::InitializeAndSubscribeInputActionEvents() {
    Engine::InputSystem* input = CurrentInputSystem(true);
    if (!input) return;
    // Dropped before touchControls is replaced, since that destroys the old actions. This also
    // lets the method be called again without doubling the handlers.
    startConnection.Disconnect();
    performConnection.Disconnect();
    endConnection.Disconnect();
    touchControls = std::make_unique<TouchControls>(*input);
    touchControls->Enable();
    // A small view returned by value. Its actions need no null check here, because the
    // TouchControls constructor throws if one is absent.
    auto touch = touchControls->Touch();
    startConnection =
        touch.TouchPress()->Started.Connect([this](const Engine::InputActionContext& c) { StartTouch(c); });
    // Movement comes from the whole-touch action, while start and end come from the press action.
    performConnection = touch.TouchInput()->Performed.Connect(
        [this](const Engine::InputActionContext& c) { PerformedTouch(c); });
    endConnection =
        touch.TouchPress()->Canceled.Connect([this](const Engine::InputActionContext& c) { EndTouch(c); });
}

void InputManager::DisableInputAction() {
    if (touchControls) touchControls->Disable();
}

// Events arrive from the press and touch actions, so the position is read from the separate
// TouchPosition action. The output is meaningful only when the result is false; the early returns
// leave it unchanged.
bool InputManager::DropActionEvent(Engine::Vec2& position) const {
    if (disableInput) return true;
    if (!touchControls || !touchControls->Touch().TouchPosition()) return true;
    position = touchControls->Touch().TouchPosition()->ReadVec2();
    return IsRaycastHittingUIObject(position);
}

void InputManager::StartTouch(const Engine::InputActionContext& context) {
    Engine::Vec2 position{0.0f};
    if (DropActionEvent(position)) return;
    // The start takes the action's startTime, while the other two handlers take the time of their
    // own callback.
    touchEventArgs = TouchEventArgs(position, static_cast<float>(context.startTime));
    Engine::Log::Debug("Start Touch");
    OnStartTouch.Invoke(this, touchEventArgs);
}

// No accepted start is required here, unlike in FingerTouching: the action path neither sets nor
// reads touchStarted.
void InputManager::PerformedTouch(const Engine::InputActionContext& context) {
    Engine::Vec2 position{0.0f};
    if (DropActionEvent(position)) return;
    touchEventArgs = TouchEventArgs(position, static_cast<float>(context.time));
    Engine::Log::Debug("Perform Touch");
    OnPerformingTouch.Invoke(this, touchEventArgs);
}

void InputManager::EndTouch(const Engine::InputActionContext& context) {
    Engine::Vec2 position{0.0f};
    if (DropActionEvent(position)) return;
    touchEventArgs = TouchEventArgs(position, static_cast<float>(context.time));
    Engine::Log::Debug("End Touch");
    OnEndTouch.Invoke(this, touchEventArgs);
}

}  // namespace Game
