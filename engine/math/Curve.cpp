/*
 * Evaluates and edits a keyed cubic curve. The constructor and the key edits keep the list sorted
 * by time and finish by recomputing the automatic tangents, so Evaluate can binary search the keys
 * and use their tangents as stored. Key indices are positions in that sorted list, so adding,
 * moving or removing a key can shift the others.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine {

namespace {

// Tangents are not checked here, since an infinite one is a valid request for a stepped segment.
bool IsValid(const Keyframe& key) {
    return std::isfinite(key.time) && std::isfinite(key.value);
}

float Slope(const Keyframe& a, const Keyframe& b) {
    const float dt = b.time - a.time;
    // Keys passed to the constructor may share a time; a slope of 0 avoids dividing by zero there.
    return dt > 0.0f ? (b.value - a.value) / dt : 0.0f;
}

}  // namespace

Curve::Curve(std::vector<Keyframe> initial) : keys(std::move(initial)) {
    // This has to come before the sort: a NaN time would break the ordering that stable_sort
    // requires.
    std::erase_if(keys, [](const Keyframe& k) { return !IsValid(k); });
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    UpdateAutoTangents();
}

Curve Curve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // From (0, 10) to (2, 20) the slope is 5. With that slope at both ends the cubic reduces to a
    // straight line.
    const float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.0f;
    return Curve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

Curve Curve::Constant(float timeStart, float timeEnd, float value) {
    return Curve({{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}});
}

Curve Curve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return Curve({{timeStart, valueStart, 0.0f, 0.0f}, {timeEnd, valueEnd, 0.0f, 0.0f}});
}

float Curve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // A NaN time compares false with every key, so the search below would return end() and be
    // dereferenced.
    if (std::isnan(time) || time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;

    // First key strictly after time; the one before it is at or before time, so the segment has dt > 0.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);

    const float m0 = k0.outTangent;
    const float m1 = k1.inTangent;
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;

    // Tangents are per unit of time while s runs from 0 to 1, hence the dt factors below. With
    // flat keys (0, 0) and (2, 10), time 0.5 gives s = 0.25, h01 = 0.15625 and a result of 1.5625.
    const float dt = k1.time - k0.time;
    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * m0 + h01 * k1.value + h11 * dt * m1;
}

int Curve::AddKey(float time, float value) {
    return AddKey(Keyframe{time, value, 0.0f, 0.0f, TangentMode::Auto});
}

int Curve::AddKey(const Keyframe& key) {
    if (!IsValid(key)) return -1;
    const int index = Insert(key);
    UpdateAutoTangents();
    return index;
}

int Curve::MoveKey(int index, const Keyframe& key) {
    if (index < 0 || index >= Length() || !IsValid(key)) return -1;
    // Erasing first keeps the key from colliding with its own old entry. Moving key 0 of times 0,
    // 1, 2 to 1.5 returns index 1; moving it to exactly 1 replaces that key and leaves the list
    // one shorter.
    keys.erase(keys.begin() + index);
    const int moved = Insert(key);
    UpdateAutoTangents();
    return moved;
}

bool Curve::RemoveKey(int index) {
    if (index < 0 || index >= Length()) return false;
    keys.erase(keys.begin() + index);
    UpdateAutoTangents();
    return true;
}

int Curve::Insert(const Keyframe& key) {
    // Finds the first key at or after the time, so where several keys share that time only the
    // first is replaced.
    const auto at = std::lower_bound(keys.begin(), keys.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    const int index = static_cast<int>(at - keys.begin());
    if (at != keys.end() && at->time == key.time) {
        *at = key;
    } else {
        keys.insert(at, key);
    }
    return index;
}

void Curve::UpdateAutoTangents() {
    const size_t n = keys.size();
    for (size_t i = 0; i < n; ++i) {
        Keyframe& key = keys[i];
        if (key.tangentMode != TangentMode::Auto) continue;
        float tangent = 0.0f;
        if (n < 2) {
            tangent = 0.0f;
        } else if (i == 0) {
            tangent = Slope(keys[0], keys[1]);
        } else if (i == n - 1) {
            tangent = Slope(keys[n - 2], keys[n - 1]);
        } else {
            const Keyframe& prev = keys[i - 1];
            const Keyframe& next = keys[i + 1];
            const float left = Slope(prev, key);
            const float right = Slope(key, next);
            // Peaks, dips and plateaus stay flat so the curve does not swing past the key.
            if (left * right > 0.0f) {
                // With evenly spaced keys and slopes 1 and 10 on either side, the neighbour slope
                // is 5.5 and the limit 3, so the tangent becomes 3.
                tangent = Slope(prev, next);
                const float limit = 3.0f * std::min(std::fabs(left), std::fabs(right));
                tangent = std::clamp(tangent, -limit, limit);
            }
        }
        key.inTangent = tangent;
        key.outTangent = tangent;
    }
}

}  // namespace Engine
