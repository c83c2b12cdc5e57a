#pragma once

namespace Game {

// What the swerve controller needs from the ball's physics handler: whether the ball is a free
// body right now, in which case swerves are reported as events instead of moving the target.
class IPlayerPhysicHandler {
public:
    virtual ~IPlayerPhysicHandler() = default;
    virtual bool InPhysicMode() const = 0;
};

}  // namespace Game
