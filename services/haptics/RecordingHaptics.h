#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/storage/JsonLinesFile.h"
#include "services/haptics/IHaptics.h"

namespace Services {

// Where a desktop has no vibration motor, every preset the game plays becomes a line
//   {"time":"2024-05-01T12:00:00.250Z","seconds":12.5,"preset":"Success"}
// in haptics.jsonl of the data folder: wall-clock time, the game clock's seconds and the preset.
// Each line reaches the kernel in one write (Engine::JsonLinesFile); a file that cannot be opened is
// reported once and the lines are dropped, since feedback must never stop the game. The line is
// written into a buffer kept from one preset to the next, with the default wall clock formatted in
// place: a pickup in the middle of a run asks the heap for nothing here.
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
    // The same text into `out` (at least UtcNowSize + 1 chars), without a string.
    static constexpr std::size_t UtcNowSize = 24;
    static void UtcNow(char* out);

private:
    void AppendQuoted(std::string_view text);
    void AppendNumber(double value);

    Engine::JsonLinesFile out;
    SecondsClock seconds;
    WallClock wall;  // empty: UtcNow, written in place
    std::string line;
    int recorded = 0;
};

}  // namespace Services
