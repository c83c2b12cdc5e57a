#pragma once

namespace Engine::SplinePercent {

// A percent of the way along a spline, held to [0, 1]; NaN reads as the start.
inline double Clamp01(double v) {
    if (!(v > 0.0)) return 0.0;
    return v > 1.0 ? 1.0 : v;
}

}  // namespace Engine::SplinePercent
