#pragma once

// A keyed curve for designer-authored values over time (speed ramps, scale pops, difficulty).
//
// Between two keys the curve is a cubic Hermite segment using the left key's outTangent and the right
// key's inTangent (slopes in value per unit of time). An infinite tangent on either side makes the
// segment stepped: it holds the left key's value. Before the first key and after the last key the
// value is held flat. An empty curve evaluates to 0, a single key to its value.
//
// Automatic tangents (TangentMode::Auto, which AddKey(time, value) uses) are recomputed whenever the
// keys change:
//   - an end key gets the slope of the straight line to its only neighbour;
//   - an inner key gets the slope between its two neighbours, except that it is flat when the key is a
//     peak, a dip or a plateau, and it is limited to three times either adjacent segment's slope.
// Those limits keep each segment monotone whenever its keys are, so an auto curve never overshoots
// its keys. A two-key auto curve is a straight line.
//
// Keys are kept sorted by time. A key with a non-finite time or value is refused (bad data must not
// poison every later evaluation).

#include <cstdint>
#include <vector>

namespace Engine {

enum class TangentMode : uint8_t {
    Free,  // tangents are used as given
    Auto,  // tangents are recomputed from the neighbouring keys
};

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
    TangentMode tangentMode = TangentMode::Free;
};

class Curve {
public:
    Curve() = default;
    // Keys are sorted by time (keys with equal times keep their order and make a jump); non-finite
    // keys are dropped.
    explicit Curve(std::vector<Keyframe> keys);

    // Straight line from (t0, v0) to (t1, v1).
    static Curve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat value over [t0, t1].
    static Curve Constant(float timeStart, float timeEnd, float value);
    // Smooth start and stop (flat tangents at both ends) from (t0, v0) to (t1, v1).
    static Curve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;

    // Adds a key with automatic tangents and returns its index. A key already at exactly that time is
    // replaced. Returns -1 for a non-finite time or value.
    int AddKey(float time, float value);
    // Adds a key as given (its tangentMode decides whether its tangents are kept); same rules as above.
    int AddKey(const Keyframe& key);
    // Replaces the key at index with key, re-sorting; a different key already at the new time is
    // replaced. Returns the key's new index, or -1 (and changes nothing) for a bad index or key.
    int MoveKey(int index, const Keyframe& key);
    // Returns false for an index out of range.
    bool RemoveKey(int index);
    void Clear() { keys.clear(); }

    const std::vector<Keyframe>& Keys() const { return keys; }
    // Number of keys.
    int Length() const { return static_cast<int>(keys.size()); }
    bool Empty() const { return keys.empty(); }
    // Time of the first / last key; 0 for an empty curve.
    float StartTime() const { return keys.empty() ? 0.0f : keys.front().time; }
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }

private:
    int Insert(const Keyframe& key);
    void UpdateAutoTangents();

    std::vector<Keyframe> keys;
};

}  // namespace Engine
