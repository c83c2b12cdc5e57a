#pragma once

#include <cstdint>

namespace Game {

// The interstitial after a completed level: shown only when the remote switch allows it, from the
// remote start level on, and when an advert gateway exists.
class LevelAdGates {
public:
    static bool EnableInterAdOnLevelCompleted();
    static int32_t InterAdStartLevelNumber();
    // Returns whether the interstitial was asked for.
    static bool PlayInterAdOnLevelCompleted(int32_t levelIndex);
};

}  // namespace Game
