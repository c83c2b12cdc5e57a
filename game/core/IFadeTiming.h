#pragma once

namespace VantorCore {

// The screen fade that covers a level change. The interface shell's fader implements it; the game
// manager finds it by the scene search, starts it and loads the next level once the screen is
// covered (after the fade-in and the hold). Without one, levels load without a fade.
class IFadeTiming {
public:
    virtual ~IFadeTiming() = default;
    virtual void FadeInOut() = 0;
    virtual float FadeInDuration() const = 0;
    virtual float WaitDuration() const = 0;
};

}  // namespace VantorCore
