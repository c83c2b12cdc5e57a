#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Math.h"

namespace Engine {

// One live particle, as a renderer will read it. Position and velocity are in the system's
// simulation space: local to the system's Transform (Local) or world coordinates (World).
struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float startSize = 1.0f;
    float size = 1.0f;
    Color startColor{1.0f};
    Color color{1.0f};
    float age = 0.0f;              // seconds since emission
    float lifetime = 1.0f;         // seconds it lives
    float rotation = 0.0f;         // degrees about the view axis
    float angularVelocity = 0.0f;  // degrees per second

    float NormalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

}  // namespace Engine
