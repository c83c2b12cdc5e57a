#pragma once

namespace Game {

// The timed-progress panel's timer label, which pulses when a combo text lands on it.
class IProgressTimerPulse {
public:
    virtual ~IProgressTimerPulse() = default;
    virtual void PlayBoingTimer() = 0;
};

}  // namespace Game
