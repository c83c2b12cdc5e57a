/*
 * Maps a tween's progress from 0 to 1 onto a shaped value, one curve per Ease. EvaluateEase
 * settles the end points and passes what lies strictly between to Evaluate, which either computes
 * the formula in place or calls a helper for the quadratic, bounce, elastic and flash families.
 * The two extra parameters mean different things per family, and many curves ignore them. Nothing
 * here keeps state, so equal inputs give equal results.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr float HalfPi = 1.57079632679489661923f;
constexpr float TwoPi = 6.28318530717958647692f;

float InQuad(float t) {
    return t * t;
}
float OutQuad(float t) {
    return -t * (t - 2.0f);
}
// Each half is a quadratic squeezed into half the range. For t = 0.75, doubling gives 1.5,
// subtracting 1 gives 0.5, and the result is 0.875.
float InOutQuad(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t;
    t -= 1.0f;
    return -0.5f * (t * (t - 2.0f) - 1.0f);
}

// Four parabolas of equal curvature, each offset to the middle of its own stretch. Since k equals
// d squared, they all reach exactly 1 where they meet: at t = 1/d the first gives 1, and the
// second gives 0.25 + 0.75. Changing one constant alone would open a gap at a joint.
float OutBounce(float t) {
    constexpr float k = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return k * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return k * t * t + 0.984375f;
}
// Plays OutBounce backwards and upside down, so the small bounces come first.
float InBounce(float t) {
    return 1.0f - OutBounce(1.0f - t);
}

// Shared by the elastic family: the phase shift that makes the wobble pass through the end points.
struct Elastic {
    float amplitude;
    float period;
    float shift;
    Elastic(float a, float p, float defaultPeriod) {
        period = p > 0.0f ? p : defaultPeriod;
        // An amplitude below 1 would put the asin argument above 1 and give NaN.
        amplitude = std::max(a, 1.0f);
        // At amplitude 1 the shift is a quarter period, for example 0.075 for a period of 0.3.
        shift = period / TwoPi * std::asin(1.0f / amplitude);
    }
    // Wave(0) is -1/amplitude, so amplitude times Wave(0) is -1 whatever the settings. The elastic
    // cases rely on this to start, end or join at the right level.
    float Wave(float x) const { return std::sin((x - shift) * TwoPi / period); }
};

// Level of the flash curve at the start of segment k (see Ease.h): 0 at the start, 1 at every
// visit of the end, and a dip of (1 - depth) between visits.
float FlashLevel(int k, int flashes, float period) {
    if (k == 0) return 0.0f;
    if (k % 2 == 1) return 1.0f;
    // Odd k are visits to the end and even k from 2 up are dips, so k = 2 is dip 0 and k = 4 is
    // dip 1.
    const int dip = (k - 2) / 2;  // 0 .. flashes - 2
    float depth = 1.0f;
    if (period > 0.0f) {
        // A positive period makes the dips shallower over time. With 4 flashes and period 1, the
        // levels at the dips are 0.25, 0.5 and 0.75.
        depth = 1.0f - period * static_cast<float>(dip + 1) / static_cast<float>(flashes);
    } else if (period < 0.0f) {
        // A negative period runs the other way: with 4 flashes and period -1, the dips go to 0.75,
        // 0.5 and 0.25.
        depth = 1.0f + period * static_cast<float>(flashes - 1 - dip) / static_cast<float>(flashes);
    }
    return 1.0f - depth;
}

// Turns a progress value into straight runs between the levels of FlashLevel. A count that rounds
// to 1 or less, or is not finite, leaves the progress as it was.
float FlashCurve(float shaped, float flashCount, float period) {
    if (!std::isfinite(flashCount)) return shaped;
    // Clamped before the conversion to int, which would be undefined for a value out of range.
    const float rounded = std::nearbyint(std::clamp(flashCount, 0.0f, 1000.0f));
    const int flashes = static_cast<int>(rounded);
    if (flashes <= 1) return shaped;
    period = std::isfinite(period) ? std::clamp(period, -1.0f, 1.0f) : 0.0f;
    // One rise per flash plus a fall between flashes. The number is odd, so the last segment ends
    // at 1. With 3 flashes, period 0 and progress 0.5, u is 2.5, which is halfway up segment 2
    // from 0 to 1, giving 0.5.
    const int segments = 2 * flashes - 1;
    const float u = shaped * static_cast<float>(segments);
    // If shaped reaches 1, u equals the segment count; the clamp keeps the last segment and f
    // becomes 1, so the result is still its end level.
    const int k = std::clamp(static_cast<int>(std::floor(u)), 0, segments - 1);
    const float f = u - static_cast<float>(k);
    const float from = FlashLevel(k, flashes, period);
    const float to = FlashLevel(k + 1, flashes, period);
    return from + (to - from) * f;
}

// Expects t strictly between 0 and 1, as EvaluateEase ensures. Here s is the overshoot for the
// Back curves, the amplitude for the Elastic ones and the number of flashes for the Flash ones;
// period matters only to the last two families.
float Evaluate(Ease ease, float t, float s, float period) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * HalfPi);
        case Ease::OutSine:
            return std::sin(t * HalfPi);
        case Ease::InOutSine:
            return -0.5f * (std::cos(2.0f * HalfPi * t) - 1.0f);
        case Ease::InQuad:
            return InQuad(t);
        // An ease that was never chosen behaves as OutQuad.
        case Ease::Unset:
        case Ease::OutQuad:
            return OutQuad(t);
        case Ease::InOutQuad:
            return InOutQuad(t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            // The Out powers shift t so that u runs from -1 to 0, then lift the result by 1: t =
            // 0.5 gives -0.125 + 1 = 0.875.
            const float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            // The InOut powers share this pattern: u runs from 0 to 2, the first half is the In
            // curve at half height, and subtracting 2 makes the second half run from -1 to 0. For
            // t = 0.75, u becomes -0.5 and the result 0.9375.
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u;
            u -= 2.0f;
            return 0.5f * (u * u * u + 2.0f);
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            const float u = t - 1.0f;
            // An even power loses the sign of u, so it is subtracted here where the odd powers are
            // added.
            return 1.0f - u * u * u * u;
        }
        case Ease::InOutQuart: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u;
            u -= 2.0f;
            return -0.5f * (u * u * u * u - 2.0f);
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            const float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u * u;
            u -= 2.0f;
            return 0.5f * (u * u * u * u * u + 2.0f);
        }
        case Ease::InExpo:
            // Near t = 0 this tends to about 0.001 rather than 0; the exact zero comes from
            // EvaluateEase. OutExpo falls short of 1 by the same amount.
            return std::exp2(10.0f * (t - 1.0f));
        case Ease::OutExpo:
            return 1.0f - std::exp2(-10.0f * t);
        case Ease::InOutExpo:
            if (t < 0.5f) return 0.5f * std::exp2(20.0f * t - 10.0f);
            return 1.0f - 0.5f * std::exp2(-20.0f * t + 10.0f);
        case Ease::InCirc:
            // The max keeps a rounding error from putting a negative number under the root, which
            // would give NaN.
            return 1.0f - std::sqrt(std::max(0.0f, 1.0f - t * t));
        case Ease::OutCirc: {
            const float u = t - 1.0f;
            return std::sqrt(std::max(0.0f, 1.0f - u * u));
        }
        case Ease::InOutCirc: {
            float u = t * 2.0f;
            if (u < 1.0f) return -0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) - 1.0f);
            u -= 2.0f;
            return 0.5f * (std::sqrt(std::max(0.0f, 1.0f - u * u)) + 1.0f);
        }
        case Ease::InElastic: {
            const Elastic e(s, period, 0.3f);
            const float u = t - 1.0f;
            return -(e.amplitude * std::exp2(10.0f * u) * e.Wave(u));
        }
        case Ease::OutElastic: {
            const Elastic e(s, period, 0.3f);
            // The wobble fades as t grows. At the start the product is -1, and adding 1 brings the
            // curve to 0.
            return e.amplitude * std::exp2(-10.0f * t) * e.Wave(t) + 1.0f;
        }
        case Ease::InOutElastic: {
            const Elastic e(s, period, 0.45f);
            // u runs from -1 to 1, and both branches approach 0.5 at u = 0, so the halves join.
            const float u = t * 2.0f - 1.0f;
            if (u < 0.0f) return -0.5f * e.amplitude * std::exp2(10.0f * u) * e.Wave(u);
            return 0.5f * e.amplitude * std::exp2(-10.0f * u) * e.Wave(u) + 1.0f;
        }
        case Ease::InBack:
            // Goes below zero while t is less than s / (s + 1): with s = 1 and t = 0.25 the result
            // is -0.03125. OutBack mirrors this by passing 1 before it settles.
            return t * t * ((s + 1.0f) * t - s);
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return u * u * ((s + 1.0f) * u + s) + 1.0f;
        }
        case Ease::InOutBack: {
            // Each half is drawn at half height, which would also halve the overshoot; the larger
            // factor makes up for it. For s = 1.70158 the dip is about 0.1, as in InBack.
            const float k = s * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
            u -= 2.0f;
            return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
        }
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * InBounce(t * 2.0f);
            return 0.5f * OutBounce(t * 2.0f - 1.0f) + 0.5f;
        case Ease::Flash:
            return FlashCurve(t, s, period);
        case Ease::InFlash:
            // The progress is shaped before it is cut into segments, so the flashes themselves
            // speed up; OutFlash slows them down instead.
            return FlashCurve(InQuad(t), s, period);
        case Ease::OutFlash:
            return FlashCurve(OutQuad(t), s, period);
        case Ease::InOutFlash:
            return FlashCurve(InOutQuad(t), s, period);
    }
    // Reached only by a value outside the enumerators, which then acts as Linear.
    return t;
}

}  // namespace

// The negated comparison also sends NaN to 0. Between the end points the result is not clamped, so
// Back and Elastic curves can leave the 0 to 1 range and callers must accept that.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude, float period) {
    // Exact end points: a finished tween must land on its end value, not a rounding error away.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return Evaluate(ease, t, overshootOrAmplitude, period);
}

// The names are string literals, so the pointer stays valid and must not be freed. A value outside
// the enumerators gives "?" rather than null.
const char* EaseName(Ease ease) {
    switch (ease) {
        case Ease::Unset:
            return "Unset";
        case Ease::Linear:
            return "Linear";
        case Ease::InSine:
            return "InSine";
        case Ease::OutSine:
            return "OutSine";
        case Ease::InOutSine:
            return "InOutSine";
        case Ease::InQuad:
            return "InQuad";
        case Ease::OutQuad:
            return "OutQuad";
        case Ease::InOutQuad:
            return "InOutQuad";
        case Ease::InCubic:
            return "InCubic";
        case Ease::OutCubic:
            return "OutCubic";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::InQuart:
            return "InQuart";
        case Ease::OutQuart:
            return "OutQuart";
        case Ease::InOutQuart:
            return "InOutQuart";
        case Ease::InQuint:
            return "InQuint";
        case Ease::OutQuint:
            return "OutQuint";
        case Ease::InOutQuint:
            return "InOutQuint";
        case Ease::InExpo:
            return "InExpo";
        case Ease::OutExpo:
            return "OutExpo";
        case Ease::InOutExpo:
            return "InOutExpo";
        case Ease::InCirc:
            return "InCirc";
        case Ease::OutCirc:
            return "OutCirc";
        case Ease::InOutCirc:
            return "InOutCirc";
        case Ease::InElastic:
            return "InElastic";
        case Ease::OutElastic:
            return "OutElastic";
        case Ease::InOutElastic:
            return "InOutElastic";
        case Ease::InBack:
            return "InBack";
        case Ease::OutBack:
            return "OutBack";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::InBounce:
            return "InBounce";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutBounce:
            return "InOutBounce";
        case Ease::Flash:
            return "Flash";
        case Ease::InFlash:
            return "InFlash";
        case Ease::OutFlash:
            return "OutFlash";
        case Ease::InOutFlash:
            return "InOutFlash";
    }
    return "?";
}

}  // namespace Engine
