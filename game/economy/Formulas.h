#pragma once

#include "engine/math/Math.h"

namespace Game {

// Range mapping and arc curves used across the game. Map extrapolates; ClampedMap holds the ends,
// testing the lower bound first so an inverted range still answers outMin below it.
struct Formula1 {
    static float OutSine(float baseValue, float currentLevel);
    static float SquareRoot(float baseValue, float currentLevel);
    static double Map(double input, double inMin, double inMax, double outMin, double outMax);
    static double ClampedMap(double input, double inMin, double inMax, double outMin, double outMax);
};

// An arc from start to end: the straight lerp (t clamped) plus a parabola of the given height on one
// axis (t unclamped), 0 at both ends and `height` in the middle.
struct Formula2 {
    static Engine::Vec2 SmoothCurve(Engine::Vec2 start, Engine::Vec2 end, float height, float t);
};

struct Formula3 {
    static Engine::Vec3 SmoothCurveX(Engine::Vec3 start, Engine::Vec3 end, float height, float t);
    static Engine::Vec3 SmoothCurveY(Engine::Vec3 start, Engine::Vec3 end, float height, float t);
    static Engine::Vec3 SmoothCurveZ(Engine::Vec3 start, Engine::Vec3 end, float height, float t);
};

}  // namespace Game
