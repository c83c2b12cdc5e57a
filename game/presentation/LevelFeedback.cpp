/*
 * Turns a run's outcome into stars and fail-screen wording, clamping each share to 0..1 first so
 * NaN or out-of-range input cannot skew the result.
 */
#include <algorithm>
#include <cmath>

#include "game/presentation/ILevelProgress.h"

namespace Game::LevelFeedback {

namespace {

float Clamp01(float v) {
    if (!(v > 0.0f)) return 0.0f;  // NaN as well
    return std::min(v, 1.0f);
}

}  // namespace

int StarsFor(bool won, float collectedShare01) {
    if (!won) return 0;
    const float share = Clamp01(collectedShare01);
    int stars = 1;
    if (share >= SecondStarShare) ++stars;
    if (share >= ThirdStarShare) ++stars;
    return std::min(stars, MaxStars);
}

int32_t PercentOfWay(float progress01) {
    // In the default rounding mode halves go to the even number: 0.125 gives 12.5 and so 12, 0.375
    // gives 37.5 and so 38.
    return static_cast<int32_t>(std::nearbyint(Clamp01(progress01) * 100.0f));
}

std::string FailMessage(float progress01) {
    const float p = Clamp01(progress01);
    if (p >= NearlyThereShare) return "So close! Give it another go.";
    const std::string percent = std::to_string(PercentOfWay(p));
    // Tests the share, not the rounded percent: 0.498 reads 50 % without the halfway wording.
    if (p >= 0.5f) return "Past halfway: you got " + percent + " % of the way. Give it another go.";
    return "You got " + percent + " % of the way. Give it another go.";
}

std::string FailPercentText(float progress01) {
    return std::to_string(PercentOfWay(progress01)) + " %";
}

}  // namespace Game::LevelFeedback
