/*
 * Holds the curves and events that make up a clip. Setting a curve twice for one path and property
 * keeps the latest, and the length falls back to the last key when none is given.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationClip::AnimationClip(std::string clipName, float clipLength, bool clipLoop)
    : name(std::move(clipName)), length(clipLength), loop(clipLoop) {}

float AnimationClip::Length() const {
    if (length > 0.0f && std::isfinite(length)) return length;
    float end = 0.0f;
    for (const auto& t : tracks) end = std::max(end, t.curve.EndTime());
    return end;
}

void AnimationClip::SetCurve(std::string path, std::string property, Curve curve) {
    for (auto& t : tracks) {
        if (t.path == path && t.property == property) {
            t.curve = std::move(curve);
            return;
        }
    }
    tracks.push_back({std::move(path), std::move(property), std::move(curve)});
}

void AnimationClip::AddEvent(float time, std::string eventName) {
    // A NaN time would break the ordering that the binary search relies on.
    if (!std::isfinite(time)) return;
    // Events with equal times stay in the order they were added.
    auto it = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const ClipEvent& e) { return t < e.time; });
    events.insert(it, ClipEvent{time, std::move(eventName)});
}

}  // namespace Engine
