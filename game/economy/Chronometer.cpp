/*
 * Advances a shared clock state from zero to its target inside a routine. Elapsed time is
 * recomputed from a stored start rather than summed tick by tick, so late ticks do not build up
 * drift. Pausing is a flag the routine polls, and listeners follow along through events held in
 * that same state. The helpers work on whole seconds, for display and for time left.
 */
#include "game/economy/Chronometer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Saturating.h"
#include "engine/time/Time.h"

namespace Game {

Chronometer::Chronometer(Engine::Component& host, float targetTime, float tickRate)
    : state(std::make_shared<State>()) {
    state->targetTime = targetTime;
    state->tickRate = tickRate;
    host.StartRoutine(Tick(state));
}

// A zero target would divide by zero, so it answers min. With 2.5 of 10 seconds gone, the range 0
// to 100 gives 25.
double Chronometer::GetMappedTime(double min, double max) const {
    if (state->targetTime == 0.0f) return min;
    return (max - min) * state->currentTime / state->targetTime + min;
}

Engine::Routine Chronometer::Tick(std::shared_ptr<State> s) {
    s->startTime = Engine::Time::TimeSinceStart();
    s->currentTime = 0.0f;
    s->OnTickingStart.Invoke(*s);
    while (s->currentTime < s->targetTime) {
        if (s->isPaused) {
            // Elapsed time stands still: the start moves with the clock.
            s->startTime = Engine::Time::TimeSinceStart() - s->currentTime;
            co_await Engine::NextFrame{};
            continue;
        }
        const double elapsed = Engine::Time::TimeSinceStart() - s->startTime;
        s->currentTime = static_cast<float>(std::min<double>(elapsed, s->targetTime));
        s->OnChangeTime.Invoke(*s, s->currentTime);
        co_await Engine::WaitForSeconds{s->tickRate};
    }
    s->ended = true;
    s->OnTickingEnd.Invoke(*s);
}

std::string TimeHelper::ConvertSecondsToTimerString(int targetSeconds) {
    const int seconds = targetSeconds % 60;
    return std::to_string(targetSeconds / 60) + ":" + (seconds < 10 ? "0" : "") + std::to_string(seconds);
}

int TimeHelper::GetRemainingDuration(int targetDuration, int startTime) {
    // The sum is done in 64 bits so that large durations cannot overflow before the clamp. A
    // duration of 60 started at 100 leaves 30 when the clock reads 130.8.
    const int64_t clock = static_cast<int64_t>(std::trunc(Engine::Time::TimeSinceStart()));
    const int64_t remaining = static_cast<int64_t>(targetDuration) + startTime - clock;
    return static_cast<int>(std::clamp<int64_t>(remaining, 0, INT32_MAX));
}

}  // namespace Game
