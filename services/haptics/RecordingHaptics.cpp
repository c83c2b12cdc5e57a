#include "services/haptics/RecordingHaptics.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

namespace Services {

namespace {
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

std::string RecordingHaptics::UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t t = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", text, static_cast<int>(ms));
    return out;
}

RecordingHaptics::RecordingHaptics(std::filesystem::path file, SecondsClock secondsClock, WallClock wallClock)
    : out(std::move(file), "haptics"), seconds(std::move(secondsClock)), wall(std::move(wallClock)) {
    if (!seconds) {
        const double start = SteadySeconds();
        seconds = [start] { return SteadySeconds() - start; };
    }
    if (!wall) wall = UtcNow;
}

void RecordingHaptics::Play(HapticPreset preset) {
    nlohmann::ordered_json line;
    line["time"] = wall();
    line["seconds"] = seconds();
    line["preset"] = std::string(HapticPresetName(preset));
    if (out.Append(line.dump())) ++recorded;
}

}  // namespace Services
