#pragma once

namespace Game {

// A part of a ball that the ball manager builds once, in a fixed order, when the ball is created.
class BallComponent {
public:
    virtual ~BallComponent() = default;
    bool IsConstructed() const { return isConstructed; }
    virtual void Construct() = 0;

protected:
    bool isConstructed = false;
};

}  // namespace Game
