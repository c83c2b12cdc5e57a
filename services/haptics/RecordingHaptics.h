#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/storage/JsonLinesFile.h"
#include "services/haptics/IHaptics.h"

namespace Services {

// Where a desktop has no vibration motor, every preset the game plays becomes a line
//   {"time":"2024-05-01T12:00:00.250Z","seconds":12.5,"preset":"Success"}
// in haptics.jsonl of the data folder: wall-clock time, the game clock's seconds and the preset.
// Each line reaches the kernel in one write (Engine::JsonLinesFile); a file that cannot be opened is
// reported once and the lines are dropped, since feedback must never stop the game.
class RecordingHaptics final : public IHaptics {
public:
    using SecondsClock = std::function<double()>;
    using WallClock = std::function<std::string()>;
    static constexpr const char* FileName = "haptics.jsonl";

    // The game clock defaults to seconds since this recorder was made.
    explicit RecordingHaptics(std::filesystem::path file, SecondsClock seconds = {}, WallClock wall = {});

    void Play(HapticPreset preset) override;

    const std::filesystem::path& Path() const { return out.Path(); }
    int Recorded() const { return recorded; }

    static std::string UtcNow();

private:
    Engine::JsonLinesFile out;
    SecondsClock seconds;
    WallClock wall;
    int recorded = 0;
};

}  // namespace Services
