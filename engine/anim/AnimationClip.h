#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Curve.h"

namespace Engine {

// One animated value: a property of the object at `path` (names separated by '/', relative to the
// animator's object; empty for the object itself) keyed over time by a curve.
//
// Transform properties are named "localPosition.x|y|z", "localEulerAngles.x|y|z" and
// "localScale.x|y|z"; any other name is a named float that the animator hands to the callbacks bound
// to it (a button's pulse, an obstacle's open amount).
struct AnimationTrack {
    std::string path;
    std::string property;
    Curve curve;
};

// Something the clip announces when its time passes `time` (seconds from the start).
struct ClipEvent {
    float time = 0.0f;
    std::string name;
};

class AnimationClip {
public:
    static constexpr std::string_view LocalPositionX = "localPosition.x";
    static constexpr std::string_view LocalPositionY = "localPosition.y";
    static constexpr std::string_view LocalPositionZ = "localPosition.z";
    static constexpr std::string_view LocalEulerX = "localEulerAngles.x";
    static constexpr std::string_view LocalEulerY = "localEulerAngles.y";
    static constexpr std::string_view LocalEulerZ = "localEulerAngles.z";
    static constexpr std::string_view LocalScaleX = "localScale.x";
    static constexpr std::string_view LocalScaleY = "localScale.y";
    static constexpr std::string_view LocalScaleZ = "localScale.z";

    // A length of 0 (or less) means "the end of the last key of any track".
    explicit AnimationClip(std::string name, float length = 0.0f, bool loop = false);

    const std::string& Name() const { return name; }
    float Length() const;
    void SetLength(float seconds) { length = seconds; }
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }

    // Replaces the curve of a (path, property) pair, or adds it.
    void SetCurve(std::string path, std::string property, Curve curve);
    const std::vector<AnimationTrack>& Tracks() const { return tracks; }

    // Events are kept sorted by time.
    void AddEvent(float time, std::string eventName);
    const std::vector<ClipEvent>& Events() const { return events; }

private:
    std::string name;
    float length;
    bool loop;
    std::vector<AnimationTrack> tracks;
    std::vector<ClipEvent> events;
};

// Clips are shared, read-only assets once built.
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace Engine
