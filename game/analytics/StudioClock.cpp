/*
 * Hands out the current time from replaceable functions and turns wall times into text stamps.
 * Both readers consult one shared source on each call and use the system clock for whichever
 * function is empty, so a source may replace one clock and leave the other real.
 */
#include "game/analytics/StudioClock.h"

#include <cstdio>

namespace Game {

namespace {
StudioClock::Source& Current() {
    static StudioClock::Source source;
    return source;
}
}  // namespace

StudioClock::Monotonic StudioClock::Now() {
    const auto& s = Current();
    return s.monotonic ? s.monotonic() : std::chrono::steady_clock::now();
}

StudioClock::Wall StudioClock::WallNow() {
    const auto& s = Current();
    return s.wall ? s.wall() : std::chrono::system_clock::now();
}

void StudioClock::Use(Source source) {
    Current() = std::move(source);
}

void StudioClock::Reset() {
    Current() = Source{};
}

std::string StudioClock::FormatUtc(Wall time) {
    using namespace std::chrono;
    // Ticks of 100 ns, the stamp's resolution; floor keeps times before 1970 on the right day.
    using Ticks = duration<int64_t, std::ratio<1, 10'000'000>>;
    // One tick before 1970 floors to the day 1969-12-31 with 23:59:59.9999999 left over; a cast
    // that truncates toward zero would pick 1970-01-01 instead.
    const auto ticks = floor<Ticks>(time);
    const auto day = floor<days>(ticks);
    const year_month_day date{day};
    const hh_mm_ss<Ticks> clock{ticks - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%07lldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()),
                  static_cast<long long>(clock.subseconds().count()));
    return text;
}

}  // namespace Game
