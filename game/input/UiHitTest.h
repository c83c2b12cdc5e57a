#pragma once

#include "engine/math/Math.h"

namespace Game {

// Whether a screen point (game convention: origin bottom-left, y up) lands on an interface element
// that catches pointers. The interface hit-tests in its own convention (top-left, y down), so the
// point is flipped with the screen height the input system measured it in. No interface system in
// the world means nothing is in the way.
bool IsScreenPointOverUi(Engine::Vec2 bottomLeftPixels);

}  // namespace Game
