#pragma once

// The game's only source of randomness. A run with the same seed draws the same numbers on every
// platform and standard library: the generator (xoshiro128**, seeded through splitmix64) and every
// mapping to floats, ranges and directions are written here with integer arithmetic, IEEE-exact float
// operations (+ - * / sqrt, no contraction) and rejection sampling, never std distributions or trig.
//
// `Random` is the global stream used by gameplay; a subsystem that must not disturb it (particles,
// simulated adverts, tools) owns its own RandomStream. Neither is thread-safe.

#include "engine/math/Math.h"

#include <array>
#include <cstdint>

namespace Engine {

class RandomStream {
public:
    using State = std::array<uint32_t, 4>;

    explicit RandomStream(uint32_t seed = 0) { InitState(seed); }

    void InitState(uint32_t seed);
    // Saved and restored as a whole so a replay can resume mid-run.
    State GetState() const { return state; }
    // An all-zero state would stick at zero forever; it is replaced by the state of seed 0.
    void SetState(const State& newState);

    // Raw 32 random bits.
    uint32_t NextUInt();

    // Float in [0, 1], both ends included.
    float Value();
    // Integer in [a, b); a when b <= a. Unbiased over any span up to the full int32 range.
    int32_t Range(int32_t a, int32_t b);
    // Float between a and b, both included, whichever order they come in. NaN bounds give 0.
    float Range(float a, float b);

    // Uniform in the unit disc / ball (|p| <= 1), on the unit sphere (|p| == 1), and over rotations.
    Vec2 InsideUnitCircle();
    Vec3 InsideUnitSphere();
    Vec3 OnUnitSphere();
    Quat RotationUniform();

    // The mappings behind Value and Range(float), public so their end points can be checked directly.
    // 0 maps to 0 and 0xFFFFFFFF to exactly 1.
    static float UnitFromBits(uint32_t bits);
    // u in [0, 1] to [min(a, b), max(a, b)]; u = 0 gives exactly a, u = 1 exactly b.
    static float RangeFromUnit(float a, float b, float u);

private:
    State state{};
};

// Static access to the game's global stream (seed 0 until InitState is called).
class Random {
public:
    static RandomStream& Stream();

    static void InitState(uint32_t seed) { Stream().InitState(seed); }
    static RandomStream::State GetState() { return Stream().GetState(); }
    static void SetState(const RandomStream::State& state) { Stream().SetState(state); }

    static float Value() { return Stream().Value(); }
    static int32_t Range(int32_t a, int32_t b) { return Stream().Range(a, b); }
    static float Range(float a, float b) { return Stream().Range(a, b); }
    static Vec2 InsideUnitCircle() { return Stream().InsideUnitCircle(); }
    static Vec3 InsideUnitSphere() { return Stream().InsideUnitSphere(); }
    static Vec3 OnUnitSphere() { return Stream().OnUnitSphere(); }
    static Quat RotationUniform() { return Stream().RotationUniform(); }
};

}  // namespace Engine
