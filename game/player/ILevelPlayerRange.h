#pragma once

namespace Game {

// The player-level range of the level being played: the ball's size and the effects' size are
// mapped over it. The level implements it.
class ILevelPlayerRange {
public:
    virtual float MinPlayerLevel() const = 0;
    virtual float MaxPlayerLevel() const = 0;

protected:
    ~ILevelPlayerRange() = default;
};

}  // namespace Game
