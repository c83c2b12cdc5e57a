/*
 * Wraps one owned action asset and gives out lightweight views of its two maps. The raw map and
 * action pointers beside the asset are set during construction and stay valid until Dispose. A
 * caller constructs the wrapper, enables it or a single map, and then either connects to actions
 * directly or passes a receiver to SetCallbacks. The views hold just a pointer back to the
 * wrapper, so they must not outlive it.
 */
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/input/InputAction.h"
#include "game/input/InputActionAsset.h"

namespace Game {

// Receivers of the two maps' notifications (started, performed and canceled of each action).
class ITouchActions {
public:
    // Lets an owner delete a receiver through the interface; TouchControls itself never deletes
    // one.
    virtual ~ITouchActions() = default;
    virtual void OnTouchInput(const Engine::InputActionContext& context) = 0;
    virtual void OnTouchPress(const Engine::InputActionContext& context) = 0;
    virtual void OnTouchPosition(const Engine::InputActionContext& context) = 0;
};

// Three methods have the same signatures as in ITouchActions, so in a class deriving from both,
// one override serves both maps and cannot tell them apart by the method called.
class ISwipeActions {
public:
    virtual ~ISwipeActions() = default;
    virtual void OnTouchInput(const Engine::InputActionContext& context) = 0;
    virtual void OnTouchPress(const Engine::InputActionContext& context) = 0;
    virtual void OnTouchPosition(const Engine::InputActionContext& context) = 0;
    virtual void OnTouchDelta(const Engine::InputActionContext& context) = 0;
};

// The touch action asset "TouchControls" and typed access to its two maps, "Touch" (press with
// press-and-release, pass-through touch, position value) and "Swipe" (the same plus the delta).
// Construction fails (std::out_of_range) if the asset lacks one of the maps or actions.
class TouchControls {
public:
    // Views a string literal, so the text stays valid for the whole program.
    static const std::string_view AssetJson;

    explicit TouchControls(Engine::InputSystem& system);
    ~TouchControls();
    // Views store this object's address, so it must stay put. Deleting the copies also keeps the
    // compiler from supplying moves.
    TouchControls(const TouchControls&) = delete;
    TouchControls& operator=(const TouchControls&) = delete;

    // Null after Dispose.
    InputActionAsset* Asset() const { return asset.get(); }

    // Forwarded to the asset.
    const std::optional<InputBinding>& BindingMask() const;
    void SetBindingMask(std::optional<InputBinding> mask);
    // While the asset lives the reference may point into it, so it should not be held across
    // Dispose.
    const std::optional<std::vector<std::string>>& Devices() const;
    void SetDevices(std::optional<std::vector<std::string>> list);
    const std::vector<std::string>& ControlSchemes() const;
    const std::vector<InputBinding>& Bindings() const;
    std::vector<Engine::InputAction*> Actions() const;
    bool Contains(const Engine::InputAction& action) const;
    // By default a missing name gives null; pass true to get an exception instead.
    Engine::InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const;
    // Returns the binding's index and sets action; after Dispose the result is -1 with a null
    // action.
    int FindBinding(const InputBinding& bindingMask, Engine::InputAction*& action) const;
    void Enable();
    void Disable();
    // Destroys the asset and its actions; every view reads null afterwards.
    void Dispose();

    // Reads the wrapper's fields on every call, so a view taken before Dispose returns null
    // afterwards rather than a stale pointer.
    class TouchActions {
    public:
        explicit TouchActions(TouchControls& wrapper) : wrapper(&wrapper) {}
        Engine::InputAction* TouchInput() const { return wrapper->touchTouchInput; }
        Engine::InputAction* TouchPress() const { return wrapper->touchTouchPress; }
        Engine::InputAction* TouchPosition() const { return wrapper->touchTouchPosition; }
        Engine::InputActionMap* Get() const { return wrapper->touchMap; }
        void Enable() const;
        void Disable() const;
        bool Enabled() const;
        // One receiver at a time, not owned; null detaches the current one.
        void SetCallbacks(ITouchActions* receiver) const;

    private:
        TouchControls* wrapper;
    };

    // Works like TouchActions but on the swipe pointers, with the extra delta action.
    class SwipeActions {
    public:
        explicit SwipeActions(TouchControls& wrapper) : wrapper(&wrapper) {}
        Engine::InputAction* TouchInput() const { return wrapper->swipeTouchInput; }
        Engine::InputAction* TouchPress() const { return wrapper->swipeTouchPress; }
        Engine::InputAction* TouchPosition() const { return wrapper->swipeTouchPosition; }
        Engine::InputAction* TouchDelta() const { return wrapper->swipeTouchDelta; }
        Engine::InputActionMap* Get() const { return wrapper->swipeMap; }
        void Enable() const;
        void Disable() const;
        bool Enabled() const;
        void SetCallbacks(ISwipeActions* receiver) const;

    private:
        TouchControls* wrapper;
    };

    // Creates a fresh view each time; nothing is cached, so a temporary is enough for a single
    // call.
    TouchActions Touch() { return TouchActions(*this); }
    SwipeActions Swipe() { return SwipeActions(*this); }

private:
    // Adds one connection each for started, performed and canceled. Static, since it works only on
    // its arguments; the nested views may call it although it is private.
    static void Hook(Engine::InputAction* action, std::vector<Engine::ScopedConnection>& into,
                     std::function<void(const Engine::InputActionContext&)> handler);
    static void Unhook(std::vector<Engine::ScopedConnection>& connections);

    // The sole owner; the map and action pointers below refer into it and must never be deleted.
    std::unique_ptr<InputActionAsset> asset;
    Engine::InputActionMap* touchMap = nullptr;
    Engine::InputAction* touchTouchInput = nullptr;
    Engine::InputAction* touchTouchPress = nullptr;
    Engine::InputAction* touchTouchPosition = nullptr;
    Engine::InputActionMap* swipeMap = nullptr;
    Engine::InputAction* swipeTouchInput = nullptr;
    Engine::InputAction* swipeTouchPress = nullptr;
    Engine::InputAction* swipeTouchPosition = nullptr;
    Engine::InputAction* swipeTouchDelta = nullptr;
    ITouchActions* touchCallbackInterface = nullptr;
    ISwipeActions* swipeCallbackInterface = nullptr;
    // Declared after the asset and therefore destroyed before it, the same order that Dispose
    // follows.
    std::vector<Engine::ScopedConnection> touchCallbackConnections;
    std::vector<Engine::ScopedConnection> swipeCallbackConnections;
};

}  // namespace Game
