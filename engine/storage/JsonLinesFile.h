#pragma once

#include <filesystem>
#include <string>

namespace Services {

// An append-only file of one JSON object per line. Each line goes to the kernel in one write as it
// is reported, so a crash of the game loses nothing already written. A file that cannot be opened
// is reported once and the lines are dropped: reporting never stops the game.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::filesystem::path path);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    bool Append(const std::string& jsonObject);
    const std::filesystem::path& Path() const { return path; }

private:
    bool Open();
    std::filesystem::path path;
    int fd = -1;
    bool failedOnce = false;
};

}  // namespace Services
