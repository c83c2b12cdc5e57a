#pragma once

namespace Engine {

// Sleep-based frame limiter. Given the time a frame finished, it says how long to wait so frames
// start at a steady rate. Deadlines advance by whole periods, so one slow frame does not make the
// next ones short; a frame later than a whole period starts a fresh schedule instead of racing to
// catch up. Pure arithmetic on seconds, so it is tested without a clock.
class FramePacer {
public:
    // fps <= 0 switches the limiter off.
    void SetTargetFrameRate(int fps);
    int TargetFrameRate() const { return targetFps; }

    // Seconds to sleep after a frame that ended at `now`; 0 when no wait is due.
    double WaitAfterFrame(double now);

private:
    int targetFps = 0;
    double nextDeadline = -1;
};

}  // namespace Engine
