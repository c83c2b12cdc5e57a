/*
 * Stores colour and alpha keys and samples the two lists independently, under one shared mode, to
 * build a Color. SetKeys checks both lists before it changes any member, then clamps and sorts its
 * own copies. The stored keys are therefore finite, within 0..1 and in time order, which the
 * binary search in Sample relies on.
 */
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Shared lookup for colour and alpha keys: Key has .time, Get(key) gives the value.
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& keys, float time, GradientMode mode, Value fallback, Get get) {
    if (keys.empty()) return fallback;
    if (std::isnan(time) || time <= keys.front().time) return get(keys.front());
    if (time >= keys.back().time) return get(keys.back());
    // First key at or after time; there is always one before it since time > front().time.
    const auto next =
        std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, float t) { return k.time < t; });
    // An exact hit on an inner key returns its value unblended, and the first of several keys
    // sharing that time wins.
    if (mode == GradientMode::Fixed || next->time == time) return get(*next);
    const Key& prev = *(next - 1);
    const float span = next->time - prev.time;
    // With keys at 0.2 and 0.6, time 0.3 gives t = 0.25 in Blend mode; Fixed has already returned
    // the key at 0.6.
    const float t = span > 0.0f ? (time - prev.time) / span : 1.0f;
    return get(prev) + (get(*next) - get(prev)) * t;
}

template <typename Key>
void SortByTime(std::vector<Key>& keys) {
    // Clamping before sorting can create ties: times -0.5 and -1 both become 0, and the stable
    // sort then keeps them in the order given.
    for (Key& key : keys) key.time = std::clamp(key.time, 0.0f, 1.0f);
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient()
    : colorKeys{{Vec3(1.0f), 0.0f}, {Vec3(1.0f), 1.0f}}, alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}} {}

// The default constructor runs first, so its opaque white keys remain if SetKeys refuses the
// lists. The mode is set either way.
Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas, GradientMode m)
    : Gradient() {
    mode = m;
    SetKeys(std::move(colors), std::move(alphas));
}

bool Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas,
                       std::string* error) {
    auto fail = [error](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    if (colors.size() > MaxKeys)
        return fail("gradient has " + std::to_string(colors.size()) + " colour keys, at most " +
                    std::to_string(MaxKeys) + " are allowed");
    if (alphas.size() > MaxKeys)
        return fail("gradient has " + std::to_string(alphas.size()) + " alpha keys, at most " +
                    std::to_string(MaxKeys) + " are allowed");
    for (size_t i = 0; i < colors.size(); ++i) {
        const auto& k = colors[i];
        // Clamping would not remove a NaN time, and the sort needs times that compare properly.
        if (!std::isfinite(k.time) || !std::isfinite(k.color.x) || !std::isfinite(k.color.y) ||
            !std::isfinite(k.color.z))
            return fail("gradient colour key " + std::to_string(i) + " has a non-finite number");
    }
    for (size_t i = 0; i < alphas.size(); ++i) {
        if (!std::isfinite(alphas[i].time) || !std::isfinite(alphas[i].alpha))
            return fail("gradient alpha key " + std::to_string(i) + " has a non-finite number");
    }
    SortByTime(colors);
    SortByTime(alphas);
    // Nothing below can refuse the input, so both lists are replaced together. Empty lists are
    // accepted and read as the fallback in Evaluate.
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
    return true;
}

Color Gradient::Evaluate(float time) const {
    const Vec3 rgb =
        Sample(colorKeys, time, mode, Vec3(1.0f), [](const GradientColorKey& k) { return k.color; });
    const float a = Sample(alphaKeys, time, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return Color(rgb, a);
}

}  // namespace Engine
