#include "engine/math/Random.h"

#include <cmath>

namespace Engine {

namespace {

uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

// Below this squared length a direction is too short to normalise without amplifying rounding.
constexpr float MinDirectionLength2 = 1e-6f;

}  // namespace

void RandomStream::InitState(uint32_t seed) {
    uint64_t x = seed;
    const uint64_t a = SplitMix64(x);
    const uint64_t b = SplitMix64(x);
    state = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
             static_cast<uint32_t>(b >> 32)};
    if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1;
}

void RandomStream::SetState(const State& newState) {
    if ((newState[0] | newState[1] | newState[2] | newState[3]) == 0) {
        InitState(0);
        return;
    }
    state = newState;
}

uint32_t RandomStream::NextUInt() {
    // xoshiro128** 1.1 (Blackman and Vigna).
    const uint32_t result = Rotl(state[1] * 5u, 7) * 9u;
    const uint32_t t = state[1] << 9;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = Rotl(state[3], 11);
    return result;
}

float RandomStream::UnitFromBits(uint32_t bits) {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 (not 2^24) makes 1 reachable.
    return static_cast<float>(bits >> 8) / 16777215.0f;
}

float RandomStream::RangeFromUnit(float a, float b, float u) {
    if (std::isnan(a) || std::isnan(b)) return 0.0f;
    // a*(1-u) + b*u hits both ends exactly and cannot overflow for finite bounds the way b - a can.
    const float v = a * (1.0f - u) + b * u;
    const float lo = std::min(a, b);
    const float hi = std::max(a, b);
    if (std::isnan(v)) return lo;  // infinite bounds with u at an end
    return Clamp(v, lo, hi);
}

float RandomStream::Value() {
    return UnitFromBits(NextUInt());
}

int32_t RandomStream::Range(int32_t a, int32_t b) {
    if (b <= a) return a;
    // Span fits in 32 bits unsigned even for INT32_MIN..INT32_MAX.
    const uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    // Lemire's multiply-and-reject: unbiased, one draw in the common case.
    uint64_t m = static_cast<uint64_t>(NextUInt()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int32_t>(static_cast<int64_t>(a) + static_cast<int64_t>(m >> 32));
}

float RandomStream::Range(float a, float b) {
    return RangeFromUnit(a, b, Value());
}

// The draws of one point are made one statement each: the order in which a constructor's arguments
// are evaluated differs between compilers, and every build must draw the same points from a seed
// (replays, stored pictures). The last axis is drawn first, as the first recordings were made.
Vec2 RandomStream::InsideUnitCircle() {
    for (;;) {
        const float y = Range(-1.0f, 1.0f);
        const float x = Range(-1.0f, 1.0f);
        const Vec2 p(x, y);
        if (p.x * p.x + p.y * p.y <= 1.0f) return p;
    }
}

Vec3 RandomStream::InsideUnitSphere() {
    for (;;) {
        const float z = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float x = Range(-1.0f, 1.0f);
        const Vec3 p(x, y, z);
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

Vec3 RandomStream::OnUnitSphere() {
    for (;;) {
        const Vec3 p = InsideUnitSphere();
        const float len2 = p.x * p.x + p.y * p.y + p.z * p.z;
        if (len2 >= MinDirectionLength2) return p / std::sqrt(len2);
    }
}

Quat RandomStream::RotationUniform() {
    // A uniform point in the 4-ball, normalised, is uniform on the unit quaternions, and so over rotations.
    for (;;) {
        const float w = Range(-1.0f, 1.0f), x = Range(-1.0f, 1.0f), y = Range(-1.0f, 1.0f),
                    z = Range(-1.0f, 1.0f);
        const float len2 = w * w + x * x + y * y + z * z;
        if (len2 <= 1.0f && len2 >= MinDirectionLength2) {
            const float inv = 1.0f / std::sqrt(len2);
            return Quat(w * inv, x * inv, y * inv, z * inv);
        }
    }
}

RandomStream& Random::Stream() {
    static RandomStream global(0);
    return global;
}

}  // namespace Engine
