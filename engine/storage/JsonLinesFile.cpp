/*
 * Appends JSON lines to a file through a raw descriptor and reads such files back. Append is the
 * way in: it opens the file on first use, rotates it if the new line would not fit, then writes.
 * Open, RotateIfFull and Append share `fd`, where -1 means closed, and `size`, the running byte
 * count that decides rotation. ReadObjects is static and touches none of that state.
 */
#include "engine/storage/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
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
        // `accept` only checks the syntax, so a broken line is counted without an exception. Empty
        // lines are neither kept nor counted.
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
    // `failedOnce` is shared with Append, so one object warns once for either kind of failure,
    // though each later call still retries the open.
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
    // This read is why the file is opened O_RDWR. `last` starts as a newline, so an empty file or
    // a failed read adds nothing.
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
    // An empty file takes a line of any length, since rotating would not make it fit better. With
    // `maxBytes` 100 and `size` 90, adding 10 stays and adding 11 rotates.
    if (size == 0 || size + adding <= maxBytes) return;
    ::close(fd);
    // Marks the file closed so that the next Open creates a fresh one and recounts `size`. If the
    // rename fails, Open gets the same file back and lines still go into it.
    fd = -1;
    if (::rename(path.c_str(), PreviousPath().c_str()) != 0)
        Log::Warning(label + ": cannot move the full " + path.string() + " aside: " + std::strerror(errno));
}

bool JsonLinesFile::Append(const std::string& jsonObject) {
    if (!Open()) return false;
    RotateIfFull(jsonObject.size() + 1);
    // Reopens after a rotation; otherwise it returns at once.
    if (!Open()) return false;
    // The line and its newline go out in one write, without copying the line to add it.
    static const char newline = '\n';
    iovec parts[2] = {{const_cast<char*>(jsonObject.data()), jsonObject.size()},
                      {const_cast<char*>(&newline), 1}};
    iovec* part = parts;
    int partCount = 2;
    size_t left = jsonObject.size() + 1;
    while (left > 0) {
        const ssize_t n = ::writev(fd, part, partCount);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (!failedOnce) {
                failedOnce = true;
                Log::Warning(label + ": cannot write " + path.string() + ": " + std::strerror(errno));
            }
            return false;
        }
        left -= static_cast<size_t>(n);
        size += static_cast<size_t>(n);
        // A short write: step past what went out.
        for (auto done = static_cast<size_t>(n); done > 0 && partCount > 0;) {
            // For a 10-byte object, a write of 4 leaves 6 bytes in the first part; a write of 10
            // finishes it and leaves only the newline part.
            const size_t step = std::min(done, part->iov_len);
            part->iov_base = static_cast<char*>(part->iov_base) + step;
            part->iov_len -= step;
            done -= step;
            if (part->iov_len == 0) {
                ++part;
                --partCount;
            }
        }
    }
    return true;
}

}  // namespace Engine
