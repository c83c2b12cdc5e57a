/*
 * Turns frame end times into waits against one running deadline.
 */
#include "engine/platform/FramePacer.h"

namespace Engine {

void FramePacer::SetTargetFrameRate(int fps) {
    if (fps == targetFps) return;
    targetFps = fps;
    // Negative means no schedule yet, so the next frame starts one.
    nextDeadline = -1;
}

double FramePacer::WaitAfterFrame(double now) {
    if (targetFps <= 0) return 0;
    // At 50 fps a first frame ending at 1.00 waits 0; one ending at 1.015 waits 0.005.
    const double period = 1.0 / targetFps;
    // `nextDeadline` is when the next frame may start.
    if (nextDeadline < 0 || now > nextDeadline + period) nextDeadline = now;
    const double wait = nextDeadline > now ? nextDeadline - now : 0;
    nextDeadline += period;
    return wait;
}

}  // namespace Engine
