/*
 * Builds an input action asset from embedded JSON and keeps direct pointers to its maps and
 * actions. The constructor resolves all of them at once, and Dispose clears them together with the
 * asset. Forwarding methods check for the asset and fall back to an empty result or no effect once
 * it is gone. The Touch and Swipe views read the same pointers, and their SetCallbacks use Hook
 * and Unhook to route action events to a receiver.
 */
#include "game/input/TouchControls.h"

#include <stdexcept>

namespace Game {

// The map and action names here must match the strings looked up in the constructor; renaming one
// on one side only makes construction throw. Each binding names its action within its own map.
const std::string_view TouchControls::AssetJson = R"json({
  "name": "TouchControls",
  "controlSchemes": [],
  "maps": [
    { "name": "Touch",
      "actions": [
        { "name": "TouchInput", "type": "PassThrough", "expectedControlType": "", "initialStateCheck": false },
        { "name": "TouchPress", "type": "Button", "expectedControlType": "Button", "initialStateCheck": false },
        { "name": "TouchPosition", "type": "Value", "expectedControlType": "Vector2", "initialStateCheck": true } ],
      "bindings": [
        { "path": "<Touchscreen>/primaryTouch", "interactions": "", "action": "TouchInput" },
        { "path": "<Touchscreen>/primaryTouch/press", "interactions": "Press(behavior=2)", "action": "TouchPress" },
        { "path": "<Touchscreen>/primaryTouch/position", "interactions": "", "action": "TouchPosition" } ] },
    { "name": "Swipe",
      "actions": [
        { "name": "TouchInput", "type": "PassThrough", "expectedControlType": "", "initialStateCheck": false },
        { "name": "TouchPress", "type": "Button", "expectedControlType": "Button", "initialStateCheck": false },
        { "name": "TouchPosition", "type": "PassThrough", "expectedControlType": "Vector2", "initialStateCheck": false },
        { "name": "TouchDelta", "type": "PassThrough", "expectedControlType": "", "initialStateCheck": false } ],
      "bindings": [
        { "path": "<Touchscreen>/primaryTouch", "interactions": "", "action": "TouchInput" },
        { "path": "<Touchscreen>/primaryTouch/press", "interactions": "", "action": "TouchPress" },
        { "path": "<Touchscreen>/primaryTouch/position", "interactions": "", "action": "TouchPosition" },
        { "path": "<Touchscreen>/delta", "interactions": "", "action": "TouchDelta" } ] } ]
})json";

TouchControls::TouchControls(Engine::InputSystem& system)
    : asset(InputActionAsset::FromJson(AssetJson, system)) {
    // Passing true makes a missing name throw, so a constructed object has every pointer set. If a
    // lookup throws, the destructor does not run, but the asset member still releases what was
    // built.
    touchMap = asset->FindActionMap("Touch", true);
    // Looked up through the map rather than the asset, because TouchInput, TouchPress and
    // TouchPosition exist in both maps.
    touchTouchInput = touchMap->FindAction("TouchInput", true);
    touchTouchPress = touchMap->FindAction("TouchPress", true);
    touchTouchPosition = touchMap->FindAction("TouchPosition", true);
    swipeMap = asset->FindActionMap("Swipe", true);
    swipeTouchInput = swipeMap->FindAction("TouchInput", true);
    swipeTouchPress = swipeMap->FindAction("TouchPress", true);
    swipeTouchPosition = swipeMap->FindAction("TouchPosition", true);
    swipeTouchDelta = swipeMap->FindAction("TouchDelta", true);
}

TouchControls::~TouchControls() {
    // Also fine after an explicit Dispose: the lists are then empty and the pointers already null.
    Dispose();
}

namespace {
// Fallbacks for the getters that return references. They need static lifetime, since a reference
// to a local would dangle once the getter returned.
const std::optional<InputBinding> noMask;
const std::optional<std::vector<std::string>> noDevices;
const std::vector<std::string> noSchemes;
const std::vector<InputBinding> noBindings;
}  // namespace

const std::optional<InputBinding>& TouchControls::BindingMask() const {
    return asset ? asset->bindingMask : noMask;
}
void TouchControls::SetBindingMask(std::optional<InputBinding> mask) {
    // After Dispose the new mask is dropped without an error.
    if (asset) asset->bindingMask = std::move(mask);
}
const std::optional<std::vector<std::string>>& TouchControls::Devices() const {
    return asset ? asset->devices : noDevices;
}
void TouchControls::SetDevices(std::optional<std::vector<std::string>> list) {
    if (asset) asset->devices = std::move(list);
}
const std::vector<std::string>& TouchControls::ControlSchemes() const {
    return asset ? asset->ControlSchemes() : noSchemes;
}
const std::vector<InputBinding>& TouchControls::Bindings() const {
    return asset ? asset->Bindings() : noBindings;
}
std::vector<Engine::InputAction*> TouchControls::Actions() const {
    // Returned by value, so an empty temporary serves here and no static fallback is needed.
    return asset ? asset->Actions() : std::vector<Engine::InputAction*>{};
}
bool TouchControls::Contains(const Engine::InputAction& action) const {
    return asset && asset->Contains(action);
}
Engine::InputAction* TouchControls::FindAction(std::string_view actionNameOrId, bool throwIfNotFound) const {
    // A disposed wrapper is treated like a name that was not found: the caller's flag chooses
    // between an exception and null.
    if (!asset) {
        if (throwIfNotFound) throw std::out_of_range("TouchControls was disposed");
        return nullptr;
    }
    return asset->FindAction(actionNameOrId, throwIfNotFound);
}
int TouchControls::FindBinding(const InputBinding& bindingMask, Engine::InputAction*& action) const {
    // Cleared first so that a call after Dispose yields null together with -1, not whatever the
    // caller's pointer held.
    action = nullptr;
    return asset ? asset->FindBinding(bindingMask, action) : -1;
}
void TouchControls::Enable() {
    // Addresses the whole asset; the views' Enable reaches a single map.
    if (asset) asset->Enable();
}
void TouchControls::Disable() {
    if (asset) asset->Disable();
}

// Receivers are disconnected while their actions still exist, and the asset goes last. The
// pointers must be cleared along with it, because the views hand them out directly. Connections
// made straight on an action, as InputManager does, are not in these lists and are their owner's
// to drop.
void TouchControls::Dispose() {
    Unhook(touchCallbackConnections);
    Unhook(swipeCallbackConnections);
    touchCallbackInterface = nullptr;
    swipeCallbackInterface = nullptr;
    touchMap = swipeMap = nullptr;
    touchTouchInput = touchTouchPress = touchTouchPosition = nullptr;
    swipeTouchInput = swipeTouchPress = swipeTouchPosition = swipeTouchDelta = nullptr;
    asset.reset();
}

void TouchControls::Hook(Engine::InputAction* action, std::vector<Engine::ScopedConnection>& into,
                         std::function<void(const Engine::InputActionContext&)> handler) {
    // After Dispose the views return null actions, so hooking then adds nothing.
    if (!action) return;
    into.push_back(action->Started.Connect(handler));
    into.push_back(action->Performed.Connect(handler));
    // Only the last connection may take the handler by move; moving it earlier would leave the
    // later ones with a moved-from function.
    into.push_back(action->Canceled.Connect(std::move(handler)));
}

// Emptying the list as well lets the next SetCallbacks fill it from the start.
void TouchControls::Unhook(std::vector<Engine::ScopedConnection>& connections) {
    for (auto& c : connections) c.Disconnect();
    connections.clear();
}

void TouchControls::TouchActions::Enable() const {
    // Get returns null once the wrapper is disposed, which turns this into a no-op.
    if (auto* m = Get()) m->Enable();
}
void TouchControls::TouchActions::Disable() const {
    if (auto* m = Get()) m->Disable();
}
bool TouchControls::TouchActions::Enabled() const {
    auto* m = Get();
    return m && m->Enabled();
}
// Const covers only the view's own pointer; the wrapper behind it is modified.
void TouchControls::TouchActions::SetCallbacks(ITouchActions* receiver) const {
    // Runs before the null check, so passing null is the way to detach a receiver, and passing a
    // new one replaces the old.
    Unhook(wrapper->touchCallbackConnections);
    wrapper->touchCallbackInterface = receiver;
    if (!receiver) return;
    auto& into = wrapper->touchCallbackConnections;
    // The receiver is captured as a raw pointer, so it must stay alive until it is replaced,
    // detached or the wrapper is disposed. Three actions with three events each make nine
    // connections.
    Hook(TouchInput(), into, [receiver](const Engine::InputActionContext& c) { receiver->OnTouchInput(c); });
    Hook(TouchPress(), into, [receiver](const Engine::InputActionContext& c) { receiver->OnTouchPress(c); });
    Hook(TouchPosition(), into,
         [receiver](const Engine::InputActionContext& c) { receiver->OnTouchPosition(c); });
}

void TouchControls::SwipeActions::Enable() const {
    // Affects the Swipe map alone; the Touch map keeps its own state.
    if (auto* m = Get()) m->Enable();
}
void TouchControls::SwipeActions::Disable() const {
    if (auto* m = Get()) m->Disable();
}
bool TouchControls::SwipeActions::Enabled() const {
    auto* m = Get();
    return m && m->Enabled();
}
void TouchControls::SwipeActions::SetCallbacks(ISwipeActions* receiver) const {
    // Swipe has its own connection list, so changing this receiver leaves the Touch receiver
    // attached.
    Unhook(wrapper->swipeCallbackConnections);
    wrapper->swipeCallbackInterface = receiver;
    if (!receiver) return;
    auto& into = wrapper->swipeCallbackConnections;
    Hook(TouchInput(), into, [receiver](const Engine::InputActionContext& c) { receiver->OnTouchInput(c); });
    Hook(TouchPress(), into, [receiver](const Engine::InputActionContext& c) { receiver->OnTouchPress(c); });
    Hook(TouchPosition(), into,
         [receiver](const Engine::InputActionContext& c) { receiver->OnTouchPosition(c); });
    // The delta action exists only in this map and brings the total to twelve connections.
    Hook(TouchDelta(), into, [receiver](const Engine::InputActionContext& c) { receiver->OnTouchDelta(c); });
}

}  // namespace Game
