#pragma once

#include "engine/math/Math.h"

namespace Game {

// One sample of a touch: where the finger was (screen pixels, origin bottom-left, y up) and when
// (seconds; the game clock on the finger path, the action's own time on the action-map path).
class TouchEventArgs {
public:
    TouchEventArgs() = default;
    TouchEventArgs(Engine::Vec2 position, float time) : position(position), time(time) {}

    Engine::Vec2 Position() const { return position; }
    float Time() const { return time; }

private:
    Engine::Vec2 position{0.0f};
    float time = 0.0f;
};

}  // namespace Game
