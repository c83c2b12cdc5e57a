#pragma once

// The one place the engine and the game include glm from, plus the scalar and rotation helpers that
// gameplay code reaches for every frame.
//
// World convention (glm's right-handed world, +Z used as "forward" by the game):
//   forward = rotation * Vec3(0, 0, 1)
//   right   = rotation * Vec3(1, 0, 0)
//   up      = rotation * Vec3(0, 1, 0)
// Euler angles are in degrees: x = pitch about X, y = yaw about Y, z = roll about Z, composed as
// q = Y(yaw) * X(pitch) * Z(roll), i.e. roll is applied first, then pitch, then yaw. A positive pitch
// tilts forward towards -Y (nose down), a positive yaw turns forward towards +X.

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

inline constexpr float Pi = 3.14159265358979323846f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;
// The smallest positive float: gameplay code uses it as "anything above zero", not as a tolerance.
// For tolerant comparisons use Approximately.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

// A float's bits, for caches that must tell -0 from 0 and see a NaN as equal to itself. (memcpy:
// the browser build's standard library has no std::bit_cast yet.)
inline uint32_t FloatBits(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// ---- scalars ------------------------------------------------------------------------------------

// The bounds take the value's type, so Clamp(speed, 0, 10) works for a float speed.
template <typename T>
constexpr T Clamp(T value, std::type_identity_t<T> lo, std::type_identity_t<T> hi) {
    // Written out rather than std::clamp, for which lo > hi is undefined behaviour.
    if (value < lo) return lo;
    if (value > hi) return hi;
    return value;
}

constexpr float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float Lerp(float a, float b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

// Vectors (colours are Vec4, so this is also the colour lerp).
template <glm::length_t L>
constexpr glm::vec<L, float> LerpUnclamped(const glm::vec<L, float>& a, const glm::vec<L, float>& b,
                                           float t) {
    return a + (b - a) * t;
}
template <glm::length_t L>
constexpr glm::vec<L, float> Lerp(const glm::vec<L, float>& a, const glm::vec<L, float>& b, float t) {
    return LerpUnclamped(a, b, Clamp01(t));
}

// Where value sits between a and b, clamped to 0..1; 0 when a == b.
constexpr float InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    return Clamp01((value - a) / (b - a));
}

inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

template <glm::length_t L>
glm::vec<L, float> MoveTowards(const glm::vec<L, float>& current, const glm::vec<L, float>& target,
                               float maxDistanceDelta) {
    const glm::vec<L, float> delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDistanceDelta || distance == 0.0f) return target;
    return current + delta / distance * maxDistanceDelta;
}

// Relative comparison with an absolute floor, so values near zero still compare equal.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// Critically damped spring towards target (Game Programming Gems 4, ch. 1.10). There is no default for
// deltaTime: the maths module sits below the clock, so callers pass Time::DeltaTime() themselves.
// Pass Infinity as maxSpeed for no limit.
inline float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    const float originalTarget = target;

    const float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;

    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;

    // Never step past the target: that would make the spring oscillate at large time steps.
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

// Wraps t into [0, length).
inline float Repeat(float t, float length) {
    if (length == 0.0f) return 0.0f;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Bounces t between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Shortest signed difference from current to target, in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// ---- rotations ----------------------------------------------------------------------------------

inline Quat AngleAxis(float degrees, const Vec3& axis) {
    const float len = glm::length(axis);
    if (len == 0.0f) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(degrees * Deg2Rad, axis / len);
}

// Euler angles in degrees (pitch, yaw, roll) to a rotation: q = Y(yaw) * X(pitch) * Z(roll).
inline Quat QuatFromEuler(const Vec3& degrees) {
    return AngleAxis(degrees.y, Vec3(0, 1, 0)) * AngleAxis(degrees.x, Vec3(1, 0, 0)) *
           AngleAxis(degrees.z, Vec3(0, 0, 1));
}

// Inverse of QuatFromEuler; each angle in [0, 360). Pitch comes out in [0, 90] or [270, 360), i.e.
// -90..90 wrapped. At +-90 pitch (gimbal lock) roll is reported as 0 and folded into yaw.
inline Vec3 EulerAngles(const Quat& q) {
    // Double precision keeps the round trip tight near the poles.
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    const double n = w * w + x * x + y * y + z * z;
    if (n == 0.0) return Vec3(0.0f);
    const double s = 2.0 / n;
    // Rotation matrix elements m<row><col> of R = Ry * Rx * Rz.
    const double m00 = 1.0 - s * (y * y + z * z);
    const double m02 = s * (x * z + w * y);
    const double m10 = s * (x * y + w * z);
    const double m11 = 1.0 - s * (x * x + z * z);
    const double m12 = s * (y * z - w * x);
    const double m20 = s * (x * z - w * y);
    const double m22 = 1.0 - s * (x * x + y * y);

    const double cosPitch = std::sqrt(m02 * m02 + m22 * m22);
    double pitch = std::atan2(-m12, cosPitch);
    double yaw = 0.0;
    double roll = 0.0;
    if (cosPitch > 1e-7) {
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        yaw = std::atan2(-m20, m00);
    }
    auto wrap = [](double radians) {
        double degrees = radians * (180.0 / 3.14159265358979323846);
        degrees = std::fmod(degrees, 360.0);
        if (degrees < 0.0) degrees += 360.0;
        float result = static_cast<float>(degrees);
        return result >= 360.0f ? 0.0f : result;
    };
    return Vec3(wrap(pitch), wrap(yaw), wrap(roll));
}

inline Vec3 Forward(const Quat& rotation) {
    return rotation * Vec3(0, 0, 1);
}
inline Vec3 Right(const Quat& rotation) {
    return rotation * Vec3(1, 0, 0);
}
inline Vec3 Up(const Quat& rotation) {
    return rotation * Vec3(0, 1, 0);
}

// Rotation whose forward (+Z) points along `forward` and whose up is as close to `up` as possible.
// A zero forward gives the identity; a forward parallel to up falls back to the shortest arc from +Z.
inline Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0)) {
    const float fLen = glm::length(forward);
    if (!(fLen > 0.0f) || !std::isfinite(fLen)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    const Vec3 f = forward / fLen;
    Vec3 r = glm::cross(up, f);
    const float rLen = glm::length(r);
    if (!(rLen > 1e-6f) || !std::isfinite(rLen)) return glm::rotation(Vec3(0, 0, 1), f);
    r /= rLen;
    const Vec3 u = glm::cross(f, r);
    glm::mat3 basis(r, u, f);  // columns: right, up, forward
    return glm::normalize(glm::quat_cast(basis));
}

// Spherical interpolation along the shorter arc, t clamped to 0..1.
inline Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::normalize(glm::slerp(a, b, Clamp01(t)));
}

// Angle between two rotations in degrees, 0..180.
inline float Angle(const Quat& a, const Quat& b) {
    // atan2 of the relative rotation rather than acos of a dot product: acos loses almost all precision
    // for nearly equal rotations, which is where callers compare against small thresholds.
    const Quat d = glm::conjugate(a) * b;
    return 2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::fabs(d.w)) * Rad2Deg;
}

}  // namespace Engine
