#pragma once

// 32-bit arithmetic for money and levels: results clamp at INT32_MIN / INT32_MAX instead of wrapping.
// Everything is computed in 64 bits, where no int32 sum, difference or product can overflow.

#include <cstdint>
#include <limits>

namespace Engine {

inline constexpr int32_t Int32Max = std::numeric_limits<int32_t>::max();
inline constexpr int32_t Int32Min = std::numeric_limits<int32_t>::min();

constexpr int32_t SatFromInt64(int64_t value) {
    if (value > Int32Max) return Int32Max;
    if (value < Int32Min) return Int32Min;
    return static_cast<int32_t>(value);
}

constexpr int32_t SatAdd(int32_t a, int32_t b) {
    return SatFromInt64(static_cast<int64_t>(a) + b);
}
constexpr int32_t SatSub(int32_t a, int32_t b) {
    return SatFromInt64(static_cast<int64_t>(a) - b);
}
constexpr int32_t SatMul(int32_t a, int32_t b) {
    return SatFromInt64(static_cast<int64_t>(a) * b);
}
constexpr int32_t SatNeg(int32_t a) {
    return SatFromInt64(-static_cast<int64_t>(a));
}
constexpr int32_t SatAbs(int32_t a) {
    return a < 0 ? SatNeg(a) : a;
}

}  // namespace Engine
