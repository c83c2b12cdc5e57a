#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/time/Routine.h"

namespace Game {

// A pausable countdown clock ticking at a fixed rate on the game clock (scaled time). It runs as
// a routine of its host from construction until it reaches its target; the last OnChangeTime
// carries exactly the target and OnTickingEnd follows one tick later. The routine shares the
// clock's state, so the clock may be dropped while it runs (it then ticks unheard), and a host
// going away ends it.
class Chronometer {
public:
    struct State {
        float currentTime = 0.0f;
        float targetTime = 0.0f;
        float tickRate = 0.1f;
        bool isPaused = false;
        double startTime = 0.0;
        bool ended = false;
        Engine::Event<Chronometer::State&, float> OnChangeTime;
        Engine::Event<Chronometer::State&> OnTickingStart;
        Engine::Event<Chronometer::State&> OnTickingEnd;
    };

    Chronometer(Engine::Component& host, float targetTime, float tickRate = 0.1f);

    void Pause(bool status) { state->isPaused = status; }
    bool IsPaused() const { return state->isPaused; }
    float CurrentTime() const { return state->currentTime; }
    float TargetTime() const { return state->targetTime; }
    float TickRate() const { return state->tickRate; }
    bool Ended() const { return state->ended; }
    double GetMappedTime(double min, double max) const;

    Engine::Event<State&, float>& OnChangeTime() { return state->OnChangeTime; }
    Engine::Event<State&>& OnTickingStart() { return state->OnTickingStart; }
    Engine::Event<State&>& OnTickingEnd() { return state->OnTickingEnd; }

private:
    static Engine::Routine Tick(std::shared_ptr<State> state);
    std::shared_ptr<State> state;
};

// Seconds as the interface writes them.
struct TimeHelper {
    // "m:ss": whole minutes unpadded, seconds with a leading 0 below 10 (75 -> "1:15").
    static std::string ConvertSecondsToTimerString(int targetSeconds);
    // targetDuration + startTime - the game clock in whole seconds, never below 0.
    static int GetRemainingDuration(int targetDuration, int startTime);
};

}  // namespace Game
