#pragma once

#include "engine/math/Math.h"

namespace Engine {

// Travel sense along a spline: Forward runs towards percent 1.
enum class SplineDirection { Forward, Backward };

// How an object placed on a spline sits relative to the sample it is placed at.
struct SplineMotion {
    // Sideways (x, along the sample's right) and upwards (y, along its up), in metres.
    Vec2 offset{0.0f};
    // Euler degrees applied on top of the sample's orientation (steering lean, for instance).
    Vec3 rotationOffset{0.0f};
    bool applyPosition = true;
    bool applyRotation = true;
};

}  // namespace Engine
