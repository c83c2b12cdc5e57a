#include "engine/storage/JsonLinesFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/storage/Log.h"

namespace Engine {

JsonLinesFile::JsonLinesFile(std::filesystem::path p, std::string l, std::size_t limit)
    : path(std::move(p)), label(std::move(l)), maxBytes(limit) {}

JsonLinesFile::~JsonLinesFile() {
    if (fd >= 0) ::close(fd);
}

std::vector<std::string> JsonLinesFile::ReadObjects(const std::filesystem::path& file, size_t* skipped) {
    std::vector<std::string> objects;
    size_t bad = 0;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // A line the file ends in without its newline was cut off by a crash, even if it parses.
        const bool complete = !in.eof();
        if (complete && !line.empty() && nlohmann::json::accept(line))
            objects.push_back(line);
        else if (!line.empty())
            ++bad;
    }
    if (skipped) *skipped = bad;
    return objects;
}

bool JsonLinesFile::Open() {
    if (fd >= 0) return true;
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 && !failedOnce) {
        failedOnce = true;
        Log::Warning(label + ": cannot open " + path.string() + ": " + std::strerror(errno) +
                     "; lines are dropped");
    }
    if (fd < 0) return false;
    // A torn last line from an earlier crash is ended, so it cannot swallow the next report.
    const off_t end = ::lseek(fd, 0, SEEK_END);
    size = end > 0 ? static_cast<std::size_t>(end) : 0;
    char last = '\n';
    if (end > 0 && ::pread(fd, &last, 1, end - 1) == 1 && last != '\n') {
        const char newline = '\n';
        if (::write(fd, &newline, 1) != 1)
            Log::Warning(label + ": cannot end the torn line of " + path.string());
        else
            ++size;
    }
    return true;
}

void JsonLinesFile::RotateIfFull(std::size_t adding) {
    if (size == 0 || size + adding <= maxBytes) return;
    ::close(fd);
    fd = -1;
    if (::rename(path.c_str(), PreviousPath().c_str()) != 0)
        Log::Warning(label + ": cannot move the full " + path.string() + " aside: " + std::strerror(errno));
}

bool JsonLinesFile::Append(const std::string& jsonObject) {
    if (!Open()) return false;
    std::string line = jsonObject;
    line.push_back('\n');
    RotateIfFull(line.size());
    if (!Open()) return false;
    const char* data = line.data();
    size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (!failedOnce) {
                failedOnce = true;
                Log::Warning(label + ": cannot write " + path.string() + ": " + std::strerror(errno));
            }
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
        size += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace Engine
