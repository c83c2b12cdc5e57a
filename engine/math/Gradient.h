#pragma once

// A colour ramp over 0..1 made of colour keys (rgb) and alpha keys, evaluated separately and
// combined. Outside the keyed range the first / last key is held.
//
// Blend mode:
//   Blend - linear interpolation between the neighbouring keys;
//   Fixed - no blending: at time t the value is that of the first key at or after t (a key "paints"
//           the stretch up to its time), and past the last key the last key's value.
//
// At most MaxKeys colour keys and MaxKeys alpha keys. SetKeys refuses longer lists (and keys with
// non-finite numbers) and leaves the gradient as it was, so a bad asset is reported rather than
// silently cut. Key times outside 0..1 are clamped into it. No colour keys reads as white, no alpha
// keys as opaque. A default gradient is opaque white.

#include "engine/math/Color.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct GradientColorKey {
    Vec3 color{1.0f};
    float time = 0.0f;
};

struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
};

enum class GradientMode : uint8_t { Blend, Fixed };

class Gradient {
public:
    static constexpr size_t MaxKeys = 8;

    Gradient();
    // Throws nothing: bad keys leave an opaque white gradient; use SetKeys to see the reason.
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
             GradientMode mode = GradientMode::Blend);

    // Returns false (with the reason in *error when given) and keeps the old keys on bad input.
    bool SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys,
                 std::string* error = nullptr);

    Color Evaluate(float time) const;

    const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys; }
    GradientMode Mode() const { return mode; }
    void SetMode(GradientMode newMode) { mode = newMode; }

private:
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    GradientMode mode = GradientMode::Blend;
};

}  // namespace Engine
