#pragma once

#include <cmath>

namespace Engine {

// Leaves quiet signals untouched and bends loud ones smoothly towards +-1, so several loud sounds
// at once flatten instead of wrapping or cracking. Below the knee it is the identity (mixes can be
// checked sample for sample); above it the curve keeps slope 1 at the knee and
// approaches 1 (in float it reaches 1.0 only for inputs far past full scale).
// Anything that is not a finite number comes out as silence.
inline float SoftClip(float x, float knee = 0.8f) {
    if (!std::isfinite(x)) return 0.0f;
    const float a = std::fabs(x);
    if (a <= knee) return x;
    const float room = 1.0f - knee;
    const float bent = knee + room * std::tanh((a - knee) / room);
    return x < 0 ? -bent : bent;
}

}  // namespace Engine
