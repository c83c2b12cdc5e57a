#pragma once

namespace Engine {

// The one ear of the game, as a static front for the current World's mixer: master volume and a
// pause for every sound (sources that ignore the listener's pause go on).
class AudioListener {
public:
    static void SetVolume(float volume);
    static float Volume();
    static void SetPause(bool paused);
    static bool Pause();
};

}  // namespace Engine
