#pragma once

namespace Game {

// How big a ball is drawn for a number level: the level's player-level range spread over a fixed
// band of scale amounts. The ball's own size and the bonus collider share it, so the collider the
// bonus pieces test against always matches the ball the player sees.
struct BallScaleMapping {
    static constexpr float MinScaleAmount = 0.5f;
    static constexpr float MaxScaleAmount = 1.4f;
    // Used for a bound the level leaves at 0 (or when no level is loaded).
    static constexpr float FallbackMinLevel = 10.0f;
    static constexpr float FallbackMaxLevel = 100.0f;

    // The current level's MinPlayerLevel / MaxPlayerLevel; 0 when no level is loaded.
    static float LevelMinPlayerLevel();
    static float LevelMaxPlayerLevel();

    // `bound` unless it is 0 (or not a number), then `fallback`.
    static float BoundOr(float bound, float fallback);

    // The clamped linear map of numberLevel from [lo, hi] onto [0.5, 1.4], in double precision. An
    // empty range (lo == hi) would divide by zero: a level at or past it maps to the top.
    static float MapToScaleAmount(int numberLevel, float lo, float hi);

    // amount held within [0.5, 1.4]; a value that is not a number becomes the smallest amount.
    static float ClampScaleAmount(float amount);
};

}  // namespace Game
