#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace VantorCore {

class BaseUIManager;

// The keyboard beside the finger, on the interface's manager:
// - Escape or P opens the pause panel during a run and closes it again;
// - losing the window's focus, minimising it, or hiding the browser tab opens it too, so a run
//   never goes on unwatched;
// - left/right arrows and A/D steer by moving a finger of their own at a steady speed, so steering
//   goes through the same touch path, swerve controller and road bounds as a drag;
// - Space or Enter presses the main button of what is shown (next, try again, done), or, before a
//   run, taps the road, which starts it.
class ShellKeys final : public Engine::Component {
public:
    // Screen pixels a second the steering finger travels while a key is held.
    static constexpr float SteerPixelsPerSecond = 420.0f;
    // The finger id the keys steer with, clear of real fingers and the mouse.
    static constexpr int64_t KeyFinger = 4096;

    Engine::Ref<BaseUIManager> ui;

    // Whether a run is under way that a pause would stop.
    static bool RunInProgress();
    // What the keys do, by name as the platform reports them; Update feeds it the frame's keys.
    void Press(const char* key);
    bool Steering() const { return fingerDown; }

protected:
    void Update() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

private:
    void Pause();
    void Steer(int direction, float seconds);
    void Tap();
    Engine::Vec2 FingerStart() const;

    bool fingerDown = false;
    Engine::Vec2 fingerAt{0.0f};
};

}  // namespace VantorCore
