#pragma once

#include "engine/core/Event.h"
#include "game/input/TouchEventArgs.h"

namespace Engine {
class Object;
}

namespace Game {

// The steering contract. The three touch operations are what a controller connects to the input
// manager's OnStartTouch, OnPerformingTouch and OnEndTouch.
class IInputController {
public:
    virtual ~IInputController() = default;

    // Raised once, at the first accepted touch (the run starts there).
    Engine::Event<> OnFirstTouch;

    virtual bool DisableInput() const = 0;
    virtual void SetDisableInput(bool value) = 0;
    virtual bool TouchStarted() const = 0;
    virtual void SetTouchStarted(bool value) = 0;

    virtual void StartTouch(Engine::Object* sender, const TouchEventArgs& args) = 0;
    virtual void PerformingTouch(Engine::Object* sender, const TouchEventArgs& args) = 0;
    virtual void EndTouch(Engine::Object* sender, const TouchEventArgs& args) = 0;
};

}  // namespace Game
