#pragma once

namespace Game {

// The sound-and-haptic cues the ball plays. The audio and haptics feature plugs one in; with none
// the ball plays silently.
class IPlayFx {
public:
    virtual ~IPlayFx() = default;
    virtual void CollectCollectable() = 0;
    virtual void BallCrash() = 0;
    virtual void BumpObstacle() = 0;
};

// Where the ball finds the cues: a settable pointer, empty until the feature wires itself.
class PlayFxLink {
public:
    static void Set(IPlayFx* fx) { Slot() = fx; }
    static IPlayFx* Get() { return Slot(); }

private:
    static IPlayFx*& Slot() {
        static IPlayFx* fx = nullptr;
        return fx;
    }
};

}  // namespace Game
