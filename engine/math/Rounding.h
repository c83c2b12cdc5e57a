#pragma once

// Float to int conversions that never hit undefined behaviour: out-of-range values saturate to the
// int32 limits and NaN becomes 0. Rounding is half to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), the
// default IEEE mode, so an amount shown on screen and the amount stored always agree.

#include <cmath>
#include <cstdint>
#include <limits>

namespace Engine {

// Converts an already integral double to int32, saturating; NaN -> 0.
inline int32_t SaturateToInt(double integral) {
    if (std::isnan(integral)) return 0;
    if (integral >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (integral <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(integral);
}

// Half to even under the default rounding mode (std::nearbyint, which the game never changes).
inline int32_t RoundToInt(double value) {
    return SaturateToInt(std::nearbyint(value));
}
// A float widens to double exactly, and its nearest integer is the same in either precision.
inline int32_t RoundToInt(float value) {
    return RoundToInt(static_cast<double>(value));
}

inline int32_t FloorToInt(double value) {
    return SaturateToInt(std::floor(value));
}
inline int32_t FloorToInt(float value) {
    return FloorToInt(static_cast<double>(value));
}

inline int32_t CeilToInt(double value) {
    return SaturateToInt(std::ceil(value));
}
inline int32_t CeilToInt(float value) {
    return CeilToInt(static_cast<double>(value));
}

// Towards zero; only where truncation is really meant.
inline int32_t TruncToInt(double value) {
    return SaturateToInt(std::trunc(value));
}
inline int32_t TruncToInt(float value) {
    return TruncToInt(static_cast<double>(value));
}

}  // namespace Engine
