#pragma once

#include <string>
#include <variant>

#include "engine/math/Math.h"

namespace Engine {

// What the platform hands to the input module: plain values, no SDL types. Positions are in
// drawable pixels with the origin at the top-left corner of the window, y down.
struct PointerEvent {
    enum class Phase { Began, Moved, Ended, Canceled };
    // The mouse reports as finger -1 (left button only); touches number from 0 in the order the
    // fingers landed, and a number is reused once its finger has lifted.
    int fingerId = -1;
    Vec2 position{0.0f};
    Phase phase = Phase::Began;
    bool isMouse = false;
};

// Key names are lower case and independent of the keyboard layout's modifiers: "a".."z", "0".."9",
// "space", "return", "escape", "backspace", "tab", "left", "right", "up", "down", "f1".."f12",
// "left shift", ... (SDL's names, lower-cased). `repeat` is true for auto-repeated downs.
struct KeyEvent {
    std::string key;
    bool down = true;
    bool repeat = false;
};

struct WindowEvent {
    enum class Kind {
        Resized,
        FocusGained,
        FocusLost,
        Minimized,
        Restored,
        CloseRequested,
        FullscreenChanged
    };
    Kind kind = Kind::Resized;
    int width = 0;  // drawable size after the event
    int height = 0;
    bool fullscreen = false;
};

using PlatformEvent = std::variant<PointerEvent, KeyEvent, WindowEvent>;

}  // namespace Engine
