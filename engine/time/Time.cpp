/*
 * Advances the one shared clock state. The frame loop calls BeginFrame once, then repeats
 * BeginFixedStep, the step's work and EndFixedStep until BeginFixedStep returns false.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
Time::State& S() {
    return Time::Mutable();
}
}  // namespace

void Time::Reset() {
    S() = State{};
}

void Time::SetFixedDeltaTime(float seconds) {
    // The lower bound also keeps that loop finite, since a zero step would never drain the
    // accumulator.
    if (std::isfinite(seconds) && seconds > 0.0001f) S().fixedDeltaTime = seconds;
}
float Time::MaximumDeltaTime() {
    return S().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0) S().maximumDeltaTime = seconds;
}
void Time::SetTimeScale(float scale) {
    if (std::isfinite(scale) && scale >= 0) S().timeScale = scale;
}
double Time::FixedTime() {
    return S().fixedTime;
}
double Time::RealtimeSinceStartup() {
    return S().realtime;
}
int64_t Time::FixedStepCount() {
    return S().fixedStepCount;
}
int Time::TargetFrameRate() {
    return S().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps <= 0 ? -1 : fps;
}

// Real time takes the full interval, the other clocks the clamped one. With default limits and
// scale 0.5, a 2 s stall adds 2 to realtime, 0.333 to unscaledTime and 0.167 to time, which is
// eight 0.02 s steps.
void Time::BeginFrame(float unscaledSeconds) {
    State& s = S();
    if (!std::isfinite(unscaledSeconds) || unscaledSeconds < 0) unscaledSeconds = 0;
    s.realtime += unscaledSeconds;
    // A long stall (a breakpoint, a dragged window) must not fire a storm of physics steps.
    const float clamped = std::min(unscaledSeconds, s.maximumDeltaTime);
    s.unscaledDeltaTime = clamped;
    s.unscaledTime += clamped;
    s.deltaTime = clamped * s.timeScale;
    s.time += s.deltaTime;
    s.fixedAccumulator += s.deltaTime;
    ++s.frameCount;
}

bool Time::BeginFixedStep() {
    State& s = S();
    // A small tolerance keeps 0.02 s steps from drifting by one frame against float sums.
    if (s.fixedAccumulator + 1e-7 < s.fixedDeltaTime) return false;
    // Subtracting keeps the remainder for the next frame.
    s.fixedAccumulator -= s.fixedDeltaTime;
    s.fixedTime += s.fixedDeltaTime;
    ++s.fixedStepCount;
    s.inFixedStep = true;
    return true;
}

void Time::EndFixedStep() {
    S().inFixedStep = false;
}

}  // namespace Engine
