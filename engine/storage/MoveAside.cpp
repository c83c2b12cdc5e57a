#include "engine/storage/MoveAside.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>

#include "engine/storage/Log.h"

namespace Engine {

namespace {

std::string UtcStamp(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm utc{};
    if (!::gmtime_r(&seconds, &utc)) return "00000000-000000";
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
    return text;
}

// Renames without ever replacing what is already at `to`. EEXIST means "try the next name".
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // File systems without RENAME_NOREPLACE: check, then rename. The gap is only a race with
    // another process moving the same kind of file in the same second.
    struct stat info {};
    if (::lstat(to.c_str(), &info) == 0) return EEXIST;
    if (::rename(from.c_str(), to.c_str()) == 0) return 0;
    return errno;
}

}  // namespace

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                               std::chrono::system_clock::time_point now) {
    try {
        const std::string from = path.string();
        const std::string base = from + ".broken-" + UtcStamp(now);
        int code = 0;
        for (int suffix = 0; suffix < 10000; ++suffix) {
            const std::string to = suffix == 0 ? base : base + "-" + std::to_string(suffix);
            code = RenameNoReplace(from, to);
            if (code == 0) {
                Log::Warning("moved unusable file " + from + " aside to " + to);
                return std::filesystem::path(to);
            }
            if (code != EEXIST) break;
        }
        Log::Warning("could not move unusable file " + from + " aside: " + std::strerror(code));
    } catch (const std::exception& e) {
        Log::Warning("could not move unusable file " + path.string() + " aside: " + e.what());
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path) {
    return MoveAside(path, std::chrono::system_clock::now());
}

}  // namespace Engine
