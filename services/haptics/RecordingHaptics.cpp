#include "services/haptics/RecordingHaptics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/storage/Log.h"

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
    : path(std::move(file)), seconds(std::move(secondsClock)), wall(std::move(wallClock)) {
    if (!seconds) {
        const double start = SteadySeconds();
        seconds = [start] { return SteadySeconds() - start; };
    }
    if (!wall) wall = UtcNow;
}

RecordingHaptics::~RecordingHaptics() {
    if (fd >= 0) ::close(fd);
}

bool RecordingHaptics::Open() {
    if (fd >= 0) return true;
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 && !failedOnce) {
        failedOnce = true;
        Engine::Log::Warning("haptics: cannot open " + path.string() + ": " + std::strerror(errno) +
                             "; presets are not recorded");
    }
    return fd >= 0;
}

void RecordingHaptics::Play(HapticPreset preset) {
    nlohmann::ordered_json line;
    line["time"] = wall();
    line["seconds"] = seconds();
    line["preset"] = std::string(HapticPresetName(preset));
    std::string text = line.dump();
    text.push_back('\n');
    if (!Open()) return;
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (!failedOnce) {
                failedOnce = true;
                Engine::Log::Warning("haptics: cannot write " + path.string() + ": " + std::strerror(errno));
            }
            return;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    ++recorded;
}

}  // namespace Services
