#pragma once

#include <cstdint>

namespace Game {

// The interstitial after the next-level button (the spin screen's skip): on by default from the
// remote start level on, when an ads manager exists.
class AdGates {
public:
    static bool EnableInterAdOnNextButtonClicked();
    // Returns whether the interstitial was asked for.
    static bool PlayInterAdOnNextLevelButtonClicked(int32_t levelIndex);
};

}  // namespace Game
