#pragma once

#include <cmath>
#include <vector>

#include "engine/math/Math.h"

namespace SplineTest {

// A road that bends left and right and climbs a little: the kind of curve the levels are made of.
inline std::vector<Engine::Vec3> WindingRoad(int points = 8, float step = 20.0f) {
    std::vector<Engine::Vec3> out;
    for (int i = 0; i < points; ++i) {
        const float z = step * static_cast<float>(i);
        out.emplace_back(8.0f * std::sin(0.7f * static_cast<float>(i)), 0.5f * static_cast<float>(i % 3), z);
    }
    return out;
}

inline std::vector<Engine::Vec3> Circle(int count, float radius) {
    std::vector<Engine::Vec3> out;
    for (int i = 0; i < count; ++i) {
        const double a = 2.0 * 3.14159265358979323846 * i / count;
        out.emplace_back(static_cast<float>(radius * std::cos(a)), 0.0f,
                         static_cast<float>(radius * std::sin(a)));
    }
    return out;
}

}  // namespace SplineTest
