/*
 * Pure functions for level growth, range mapping and arcs. The arc functions add a parabola to a
 * clamped straight line, so start and end are met exactly at t 0 and 1.
 */
#include "game/economy/Formulas.h"

#include <cmath>

namespace Game {

namespace {
constexpr float PiF = 3.1415927f;

float Lerp01(float a, float b, float t) {
    return a + (b - a) * Engine::Clamp01(t);
}
// The peak sits at t 0.5: a height of 2 gives 4 - 2 = 2 there. Past t 1 it turns negative, -3
// times the height at 1.5, while the straight part stays at its end.
float Arc(float height, float t) {
    return 4.0f * height * t - 4.0f * height * t * t;
}

Engine::Vec3 Lerp3(const Engine::Vec3& a, const Engine::Vec3& b, float t) {
    return {Lerp01(a.x, b.x, t), Lerp01(a.y, b.y, t), Lerp01(a.z, b.z, t)};
}
}  // namespace

float Formula1::OutSine(float baseValue, float currentLevel) {
    return std::sin(currentLevel * PiF * 0.5f) + baseValue;
}

// Adds the level and its 2.5th power: base 10 at level 4 gives 10 + 4 + 32 = 46. A negative level
// yields NaN from the root.
float Formula1::SquareRoot(float baseValue, float currentLevel) {
    const float fifth = currentLevel * currentLevel * currentLevel * currentLevel * currentLevel;
    return baseValue + currentLevel + std::sqrt(fifth);
}

// The input range must not be empty, since its width is the divisor.
double Formula1::Map(double input, double inMin, double inMax, double outMin, double outMax) {
    return (input - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
}

double Formula1::ClampedMap(double input, double inMin, double inMax, double outMin, double outMax) {
    if (input < inMin) return outMin;
    if (input > inMax) return outMax;
    return Map(input, inMin, inMax, outMin, outMax);
}

Engine::Vec2 Formula2::SmoothCurve(Engine::Vec2 start, Engine::Vec2 end, float height, float t) {
    return {Lerp01(start.x, end.x, t), 4.0f * (height * t - height * t * t) + Lerp01(start.y, end.y, t)};
}

Engine::Vec3 Formula3::SmoothCurveX(Engine::Vec3 start, Engine::Vec3 end, float height, float t) {
    Engine::Vec3 p = Lerp3(start, end, t);
    p.x += Arc(height, t);
    return p;
}

Engine::Vec3 Formula3::SmoothCurveY(Engine::Vec3 start, Engine::Vec3 end, float height, float t) {
    Engine::Vec3 p = Lerp3(start, end, t);
    p.y += Arc(height, t);
    return p;
}

Engine::Vec3 Formula3::SmoothCurveZ(Engine::Vec3 start, Engine::Vec3 end, float height, float t) {
    Engine::Vec3 p = Lerp3(start, end, t);
    p.z += Arc(height, t);
    return p;
}

}  // namespace Game
