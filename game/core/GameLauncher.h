#pragma once

namespace VantorCore {

// Whether game time is stopped for an advert. The ads manager sets it; nothing in the game reads it.
class GameLauncher {
public:
    static bool IsGamePaused() { return isGamePaused; }
    static bool SetGameStatus(bool isPaused) {
        isGamePaused = isPaused;
        return isGamePaused;
    }

private:
    static inline bool isGamePaused = false;
};

}  // namespace VantorCore
