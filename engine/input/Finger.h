#pragma once

#include <cstdint>

#include "engine/math/Math.h"

namespace Engine {

enum class TouchPhase { None, Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen (the mouse counts as a finger while its left button is held). Positions
// are in game screen pixels, origin bottom-left, y up (see ScreenSpace.h).
//
// `index` is the finger's slot: the lowest free one when it touches down, kept while it stays down,
// so the first finger is 0 and a second finger keeps 1 when the first lifts. `fingerId` is what the
// platform called it.
//
// The phase describes the whole frame: a finger that touched down this frame reads Began even if it
// also moved, so code that polls touches sees every Began exactly once.
struct Finger {
    int index = -1;
    int64_t fingerId = 0;
    bool isMouse = false;
    TouchPhase phase = TouchPhase::None;
    Vec2 screenPosition{0.0f};
    Vec2 delta{0.0f};  // since the previous frame
    Vec2 startScreenPosition{0.0f};
    double startTime = 0;  // unscaled seconds, when it touched down
    double time = 0;       // unscaled seconds, when it last changed

    bool IsActive() const {
        return phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary;
    }
};

// The same record read as "the current touch of a finger".
using Touch = Finger;

}  // namespace Engine
