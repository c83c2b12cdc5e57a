#pragma once

#include <cstdint>

namespace Engine {

// The game clock. Scaled time drives gameplay; unscaled time drives the interface and anything
// that must run while the game is paused (time scale 0). During a fixed step DeltaTime() answers
// the fixed step, so code shared by Update and FixedUpdate reads the right interval.
class Time {
public:
    static constexpr float DefaultFixedDeltaTime = 0.02f;
    static constexpr float DefaultMaximumDeltaTime = 1.0f / 3.0f;

    static float DeltaTime() { return state.inFixedStep ? state.fixedDeltaTime : state.deltaTime; }
    static float UnscaledDeltaTime() { return state.unscaledDeltaTime; }
    static float FixedDeltaTime() { return state.fixedDeltaTime; }
    static void SetFixedDeltaTime(float seconds);
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static float TimeScale() { return state.timeScale; }
    static void SetTimeScale(float scale);  // negative or NaN is refused and keeps the old scale

    // Scaled time, seconds since the clock started.
    static double TimeSinceStart() { return state.inFixedStep ? state.fixedTime : state.time; }
    static double UnscaledTime() { return state.unscaledTime; }
    static double FixedTime();
    static double RealtimeSinceStartup();  // unscaled and unclamped
    static int64_t FrameCount() { return state.frameCount; }
    static int64_t FixedStepCount();
    static bool InFixedStep() { return state.inFixedStep; }

    static int TargetFrameRate();  // -1 means "as fast as the platform paces"
    static void SetTargetFrameRate(int fps);

    // Driven by the frame loop only.
    struct State {
        float deltaTime = 0;
        float unscaledDeltaTime = 0;
        float fixedDeltaTime = DefaultFixedDeltaTime;
        float maximumDeltaTime = DefaultMaximumDeltaTime;
        float timeScale = 1;
        double time = 0;
        double unscaledTime = 0;
        double fixedTime = 0;
        double realtime = 0;
        double fixedAccumulator = 0;
        int64_t frameCount = 0;
        int64_t fixedStepCount = 0;
        bool inFixedStep = false;
        int targetFrameRate = 60;
    };
    static State& Mutable() { return state; }
    static void Reset();
    static void BeginFrame(float unscaledSeconds);
    // Takes one fixed step off the accumulator if there is one due; the loop calls it until false.
    static bool BeginFixedStep();
    static void EndFixedStep();

private:
    // Read many times a frame, so the getters above are inline.
    static State state;
};

inline Time::State Time::state{};

}  // namespace Engine
