#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace Game {

// The two clocks of the studio client. Intervals (play time, expiries) are measured on the
// monotonic clock, which a change of the device's clock or of daylight saving cannot move; the
// wall clock only stamps records. Tests put in clocks of their own.
class StudioClock {
public:
    using Monotonic = std::chrono::steady_clock::time_point;
    using Wall = std::chrono::system_clock::time_point;

    struct Source {
        std::function<Monotonic()> monotonic;
        std::function<Wall()> wall;
    };

    static Monotonic Now();
    static Wall WallNow();
    // Set before the client is used (not thread-safe against readers); Reset puts the system back.
    static void Use(Source source);
    static void Reset();

    // Universal time in ISO 8601 with seven fractional digits: 2024-03-05T14:07:09.1234567Z.
    static std::string FormatUtc(Wall time);
};

}  // namespace Game
