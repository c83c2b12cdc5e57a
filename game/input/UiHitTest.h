#pragma once

#include "engine/math/Math.h"

namespace Game {

// Whether a screen point (game convention: origin bottom-left, y up) lands on an interface element
// that catches pointers. The interface hit-tests in its own convention (top-left, y down), so the
// point is flipped with the screen height the input system measured it in. No interface system in
// the world means nothing is in the way.
bool IsScreenPointOverUi(Engine::Vec2 bottomLeftPixels);

// While one lives, the given point is taken as clear of the interface without asking again: the
// input manager has just found it so and is handing the touch on to the steering, which asks
// about the same point for each controller. Scopes nest; the innermost point counts.
class UiClearPointScope {
public:
    explicit UiClearPointScope(Engine::Vec2 bottomLeftPixels);
    ~UiClearPointScope();
    UiClearPointScope(const UiClearPointScope&) = delete;
    UiClearPointScope& operator=(const UiClearPointScope&) = delete;

private:
    const UiClearPointScope* outer;
    Engine::Vec2 point;
    friend bool IsScreenPointOverUi(Engine::Vec2 bottomLeftPixels);
};

}  // namespace Game
