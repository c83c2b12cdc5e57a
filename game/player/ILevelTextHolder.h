#pragma once

namespace Game {

// The level's pulse of the ball's number label; the level implements it and the ball calls it
// whenever its number level rises.
class ILevelTextHolder {
public:
    virtual ~ILevelTextHolder() = default;
    virtual void PlayCollectAnimation() = 0;
};

}  // namespace Game
