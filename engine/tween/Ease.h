#pragma once

// Easing curves: each maps the linear progress of a tween (0..1) to the progress of its value. Every
// built-in ease starts at exactly 0 and ends at exactly 1; some leave 0..1 on the way (Back, Elastic).
//
// Two parameters shape some of them, as designers know them from the usual tweening tools:
//   overshootOrAmplitude  Back: how far past the end it swings (1.70158 is the classic ~10%).
//                         Elastic: amplitude of the wobble (values below 1 count as 1).
//                         Flash family: the number of flashes (rounded half to even; 0 or 1 means none).
//   period                Elastic: length of one wobble in progress units (0 picks 0.3, or 0.45 for
//                         InOutElastic). Flash family: -1..1, how the dips between flashes change
//                         over time (0: every dip falls all the way back to the start; above 0 the
//                         later dips get shallower, so the flashing settles; below 0 the early dips
//                         are the shallow ones, so it builds up).
//
// The Flash family is our own formula: the value reaches the end `flashes` times, falling back
// between visits, and always finishes at the end. The time is first shaped by the family's base
// ease (Flash: linear, InFlash: InQuad, OutFlash: OutQuad, InOutFlash: InOutQuad), so with no
// flashes each one is exactly its base ease. To flash and come back to the start, use Yoyo loops.

#include <cstdint>
#include <functional>

namespace Engine {

enum class Ease : uint8_t {
    Unset,  // the library default (OutQuad for tweens, Linear for sequences)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};

// A hand-written ease: progress 0..1 in, value progress out.
using EaseFunction = std::function<float(float)>;

inline constexpr float DefaultOvershoot = 1.70158f;
inline constexpr float DefaultPeriod = 0.0f;

// The value progress of `ease` at progress t (clamped to 0..1). Unset evaluates as OutQuad.
float EvaluateEase(Ease ease, float t, float overshootOrAmplitude = DefaultOvershoot,
                   float period = DefaultPeriod);

const char* EaseName(Ease ease);

}  // namespace Engine
