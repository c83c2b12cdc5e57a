#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace Engine {

// An append-only file of one JSON object per line (the game's reports: analytics, attribution,
// haptics). Each line goes to the kernel in one write as it
// is reported, so a crash of the game loses nothing already written; a crash in the middle of a
// write can leave the last line torn. Opening a file whose last line is torn ends that line first,
// so the next report starts a line of its own, and ReadObjects skips what is torn. A file that
// cannot be opened or written is reported once, under `label`, and the lines are dropped:
// reporting never stops the game.
//
// A file is kept below `maxBytes`: the line that would pass it first renames the file to
// "<name>.1" (replacing the one before), so a long-lived install holds at most two files' worth.
class JsonLinesFile {
public:
    // The complete JSON objects of a file, one per line, in order; a torn or unreadable line is
    // skipped (and counted in `skipped`). A missing file reads as empty.
    static std::vector<std::string> ReadObjects(const std::filesystem::path& path, size_t* skipped = nullptr);

    static constexpr std::size_t DefaultMaxBytes = 4u << 20;

    explicit JsonLinesFile(std::filesystem::path path, std::string label = "reports",
                           std::size_t maxBytes = DefaultMaxBytes);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    bool Append(const std::string& jsonObject);
    const std::filesystem::path& Path() const { return path; }

private:
    bool Open();
    void RotateIfFull(std::size_t adding);
    // Where the previous file goes when this one is full.
    std::filesystem::path PreviousPath() const { return path.string() + ".1"; }
    std::filesystem::path path;
    std::string label;
    std::size_t maxBytes;
    std::size_t size = 0;
    int fd = -1;
    bool failedOnce = false;
};

}  // namespace Engine
