#pragma once

#include <functional>

namespace Game {

// What the ball's movement and number level need from the scale handler, which maps a number level
// to the ball's size. The handler arrives with its own feature; until then a ball has none and the
// calls are skipped.
class IBallScaleHandler {
public:
    virtual ~IBallScaleHandler() = default;
    virtual int NumberLevel() const = 0;
    virtual void SetNumberLevel(int level) = 0;  // rescales at once
    virtual float CurrentScaleAmount() const = 0;
    virtual float CurrentRadius() const = 0;
    virtual void SetLevelTextPositionByScaleValue() = 0;
    // A free scale tween; killMethod (may be empty) runs when it ends or is killed.
    virtual void SetUnboundScaleByTime(float targetScale, float duration, std::function<void()> killMethod) = 0;
};

}  // namespace Game
