#pragma once

#include <cstdint>
#include <limits>

#include "engine/math/Rounding.h"
#include "engine/math/Saturating.h"

namespace Game::BonusNumbering {

// The arithmetic of the bonus section kept apart from its objects, so every rule can be checked
// number by number. All of it saturates: wall numbers grow geometrically and a damaged save or a
// remote value may push them past the int32 range.

// A section never builds more walls than this, whatever the save or the remote values say: beyond it
// the numbers have long saturated and the spline would run for kilometres.
inline constexpr int32_t MaxWallsPerSection = 400;

// The number of the next wall. The step grows (times `growth`) once the last number divided by the
// step exceeds `threshold`: 7 and 2 for the default walls, 9 and the remote factor for the
// alternative ones.
inline int32_t NextWallNumber(int32_t bonusCount, int32_t& step, int32_t threshold, int32_t growth) {
    if (step <= 0) step = 1;
    if (bonusCount / step > threshold) step = Engine::SatMul(step, growth < 1 ? 1 : growth);
    return Engine::SatAdd(bonusCount, step);
}

// Position on the section's colour ramp; a wall count of 0 or less (a remote value) reads as the
// ramp's start instead of dividing by zero.
inline float ColourPosition(int32_t index, int32_t maxWallCount) {
    if (maxWallCount <= 0) return 0.0f;
    return static_cast<float>(index % maxWallCount) / static_cast<float>(maxWallCount);
}

// Where the end takes its colour: (c + (1 mod max)) / max, capped by the ramp itself.
inline float EndColourPosition(int32_t wallCount, int32_t maxWallCount) {
    if (maxWallCount <= 0) return 1.0f;
    return static_cast<float>(Engine::SatAdd(wallCount, 1 % maxWallCount)) / static_cast<float>(maxWallCount);
}

// Levels a default wall takes: the level brought in, shared over the walls numbered below it.
inline int32_t DecreasePerWall(int32_t playerLevel, int32_t wallsBelow) {
    return wallsBelow > 0 ? playerLevel / wallsBelow : 1;
}

// Money for one broken wall: the income factor times the amount, rounded half to even.
inline int32_t MoneyPerWall(float incomeValue, int32_t moneyPerWallAmount) {
    return Engine::RoundToInt(incomeValue * static_cast<float>(moneyPerWallAmount));
}

}  // namespace Game::BonusNumbering
