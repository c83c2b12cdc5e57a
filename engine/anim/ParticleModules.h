#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"

namespace Engine {

// A value that is either a constant or drawn uniformly between two bounds for each particle.
struct MinMaxFloat {
    float min = 0.0f;
    float max = 0.0f;
    bool random = false;

    MinMaxFloat() = default;
    MinMaxFloat(float constant) : min(constant), max(constant) {}  // NOLINT(google-explicit-constructor)
    static MinMaxFloat Between(float a, float b) {
        MinMaxFloat v;
        v.min = a;
        v.max = b;
        v.random = true;
        return v;
    }
    float Sample(RandomStream& rng) const { return random ? rng.Range(min, max) : min; }
};

struct MinMaxColor {
    Color min{1.0f};
    Color max{1.0f};
    bool random = false;

    MinMaxColor() = default;
    MinMaxColor(const Color& constant)
        : min(constant), max(constant) {}  // NOLINT(google-explicit-constructor)
    static MinMaxColor Between(const Color& a, const Color& b) {
        MinMaxColor v;
        v.min = a;
        v.max = b;
        v.random = true;
        return v;
    }
    Color Sample(RandomStream& rng) const { return random ? LerpUnclamped(min, max, rng.Value()) : min; }
};

enum class ParticleSimulationSpace { Local, World };

// What happens when a system has finished (stopped or run its duration, and every particle dead).
enum class ParticleStopAction { None, Destroy, Disable, Callback };

struct ParticleMainModule {
    float duration = 5.0f;
    bool looping = true;
    float startDelay = 0.0f;
    MinMaxFloat startLifetime{5.0f};
    MinMaxFloat startSpeed{5.0f};
    MinMaxFloat startSize{1.0f};
    MinMaxFloat startRotation{0.0f};  // degrees
    MinMaxColor startColor{Colors::White};
    float gravityModifier = 0.0f;  // multiples of ParticleSystem::Gravity
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 1000;
    bool playOnAwake = true;
    ParticleStopAction stopAction = ParticleStopAction::None;
    bool useUnscaledTime = false;  // effects over a paused game
    float simulationSpeed = 1.0f;
};

// `count` particles at `time` seconds into each cycle of the system, repeated `cycles` times every
// `repeatInterval` seconds.
struct ParticleBurst {
    float time = 0.0f;
    int count = 0;
    int cycles = 1;
    float repeatInterval = 0.01f;
};

struct ParticleEmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second
    std::vector<ParticleBurst> bursts;
};

enum class ParticleShapeType { Sphere, Hemisphere, Cone, Box };

// Where particles start and which way they fly, in the system's local frame (cone and box emit along
// +Z, sphere and hemisphere outward; the hemisphere is the +Z half).
struct ParticleShapeModule {
    bool enabled = true;  // disabled: every particle starts at the origin flying along +Z
    ParticleShapeType shape = ParticleShapeType::Cone;
    float radius = 1.0f;
    float angle = 25.0f;  // cone half-angle in degrees, reached at the rim
    Vec3 boxSize{1.0f};
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};  // Euler degrees
};

struct ParticleSizeOverLifetimeModule {
    bool enabled = false;
    Curve size = Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);  // multiplier over normalized age
};

struct ParticleColorOverLifetimeModule {
    bool enabled = false;
    Gradient color;  // multiplies the start colour over normalized age
};

struct ParticleRotationOverLifetimeModule {
    bool enabled = false;
    MinMaxFloat angularVelocity{0.0f};  // degrees per second
};

// Air drag: each second a particle keeps (1 - drag) of its speed, applied smoothly per step.
struct ParticleVelocityDampingModule {
    bool enabled = false;
    float drag = 0.0f;
};

}  // namespace Engine
