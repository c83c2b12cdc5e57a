/*
 * Turns a ball's number level into a scale amount, using the bounds the scene's ILevelPlayerRange
 * service reports. Without that service both bounds read 0, which BoundOr swaps for a fallback.
 * The steps are not chained here: MapToScaleAmount takes its bounds as given, so callers run
 * BoundOr first.
 */
#include "game/player/BallScaleMapping.h"

#include <algorithm>
#include <cmath>

#include "game/core/Singleton.h"
#include "game/economy/Formulas.h"
#include "game/player/ILevelPlayerRange.h"

namespace Game {

float BallScaleMapping::LevelMinPlayerLevel() {
    const ILevelPlayerRange* level = VantorCore::Singleton::GetSceneService<ILevelPlayerRange>();
    return level ? level->MinPlayerLevel() : 0.0f;
}

float BallScaleMapping::LevelMaxPlayerLevel() {
    const ILevelPlayerRange* level = VantorCore::Singleton::GetSceneService<ILevelPlayerRange>();
    return level ? level->MaxPlayerLevel() : 0.0f;
}

float BallScaleMapping::BoundOr(float bound, float fallback) {
    return (bound == 0.0f || !std::isfinite(bound)) ? fallback : bound;
}

float BallScaleMapping::MapToScaleAmount(int numberLevel, float lo, float hi) {
    // The top is the single-precision 1.4 widened, so a level at the top lands exactly on it.
    const double top = static_cast<double>(MaxScaleAmount);
    const double bottom = static_cast<double>(MinScaleAmount);
    const double level = static_cast<double>(numberLevel);
    // With bounds 10 and 100, level 55 is halfway and gives 0.95.
    double mapped;
    if (lo == hi)
        mapped = level < lo ? bottom : top;
    else
        mapped = Formula1::ClampedMap(level, lo, hi, bottom, top);
    return ClampScaleAmount(static_cast<float>(mapped));
}

float BallScaleMapping::ClampScaleAmount(float amount) {
    // Tested first because std::clamp hands a NaN straight back, every comparison with it being
    // false.
    if (std::isnan(amount)) return MinScaleAmount;
    return std::clamp(amount, MinScaleAmount, MaxScaleAmount);
}

}  // namespace Game
