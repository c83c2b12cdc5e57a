#include "services/analytics/JsonLinesFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/storage/Log.h"

namespace Services {

JsonLinesFile::JsonLinesFile(std::filesystem::path p) : path(std::move(p)) {}

JsonLinesFile::~JsonLinesFile() {
    if (fd >= 0) ::close(fd);
}

bool JsonLinesFile::Open() {
    if (fd >= 0) return true;
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0 && !failedOnce) {
        failedOnce = true;
        Engine::Log::Warning("analytics: cannot open " + path.string() + ": " + std::strerror(errno) +
                             "; events are dropped");
    }
    return fd >= 0;
}

bool JsonLinesFile::Append(const std::string& jsonObject) {
    if (!Open()) return false;
    std::string line = jsonObject;
    line.push_back('\n');
    const char* data = line.data();
    size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (!failedOnce) {
                failedOnce = true;
                Engine::Log::Warning("analytics: cannot write " + path.string() + ": " +
                                     std::strerror(errno));
            }
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace Services
