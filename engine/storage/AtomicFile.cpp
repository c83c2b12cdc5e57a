/*
 * Replaces a file by writing a temporary beside it, flushing that and renaming it over the target,
 * and reads whole files back under a size cap. WriteFileAtomic wraps WriteFileAtomicImpl to turn
 * exceptions into a failed WriteResult, and tells the observer after a successful write. The test
 * fault and the observer are process-wide, each behind its own mutex and copied out before use.
 * RemoveStaleTemporaries relies on the exact name that TemporaryName builds, so the two must
 * change together.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>

#include "engine/storage/Log.h"

namespace Engine {

namespace {

std::mutex faultMutex;
std::optional<AtomicWriteFault> activeFault;

std::mutex observerMutex;
AtomicWriteObserver writeObserver;

// Copies the observer under the lock and calls it after the release, so a slow observer holds up
// no other thread here and one that calls SetAtomicWriteObserver does not deadlock.
void TellObserver(const std::filesystem::path& path) {
    AtomicWriteObserver observer;
    {
        std::lock_guard lock(observerMutex);
        observer = writeObserver;
    }
    if (observer) observer(path);
}

std::optional<AtomicWriteFault> CurrentFault() {
    std::lock_guard lock(faultMutex);
    return activeFault;
}

std::string SystemError(int code) {
    return std::strerror(code);
}

// Unique within the process by the counter and across processes by the pid, so two writers never
// share a temporary; O_EXCL below turns any leftover clash into a retry rather than a clobber.
// Written into `name`, whose room is reused: saves come during play.
void TemporaryName(const std::string& path, std::string& name) {
    // For target a.json, pid 42 and a counter at 7 the name is a.json.tmp-42-7; the next call gets
    // 8, whatever its path.
    static std::atomic<std::uint64_t> counter{0};
    // A 64-bit number has at most 20 decimal digits, and to_chars adds no NUL.
    char digits[24];
    name.assign(path);
    name.append(".tmp-");
    name.append(digits, std::to_chars(digits, digits + sizeof digits, ::getpid()).ptr);
    name.push_back('-');
    name.append(digits, std::to_chars(digits, digits + sizeof digits, counter.fetch_add(1)).ptr);
}

// The folder holding `path` as text, into `folder`'s room: "." for a bare file name.
void FolderOf(const std::string& path, std::string& folder) {
    // Gives /a/b for /a/b/c.json, and / for /c.json, where cutting at the slash would leave an
    // empty name.
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        folder.assign(".");
    else if (slash == 0)
        folder.assign("/");
    else
        folder.assign(path, 0, slash);
}

bool WriteAll(int fd, std::string_view bytes, std::size_t limit, int& errorCode) {
    std::size_t written = 0;
    const std::size_t goal = std::min(bytes.size(), limit);
    // write may take fewer bytes than asked, so it is called again from where it stopped.
    while (written < goal) {
        const ssize_t n = ::write(fd, bytes.data() + written, goal - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            errorCode = errno;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    // Reached only when the limit cut the write short: with 100 bytes and a limit of 40, 40 are
    // written and EIO is reported, so the caller cleans up as for a real failure.
    if (goal < bytes.size()) {
        errorCode = EIO;
        return false;
    }
    return true;
}

// The target already has its new content by now, so a failure in here is at most logged and does
// not fail the write.
void SyncDirectory(const std::string& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Some file systems cannot sync a directory (EINVAL); the rename has happened either way.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        Log::Debug("could not flush folder " + directory + ": " + SystemError(errno));
    ::close(fd);
}

WriteResult WriteFileAtomicImpl(const std::filesystem::path& path, std::string_view bytes) {
    const std::string& target = path.native();
    if (path.empty() || !path.has_filename())
        return WriteResult::Failure("cannot write \"" + target + "\": not a file path");

    // Copied once, so a fault set or cleared by another thread cannot affect a write halfway
    // through.
    const std::optional<AtomicWriteFault> fault = CurrentFault();

    // The names are built in storage kept from write to write.
    static thread_local std::string temporary;
    static thread_local std::string folder;
    int fd = -1;
    // Only a name clash earns another try, with the next counter value; after eight clashes, or at
    // once on another error such as a missing folder, the write fails.
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        TemporaryName(target, temporary);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0)
        return WriteResult::Failure("cannot write " + target + ": creating " + temporary +
                                    " failed: " + SystemError(errno));

    // Takes the error code by value, before close and unlink can overwrite errno.
    auto fail = [&](std::string_view step, int code) {
        if (fd >= 0) ::close(fd);
        ::unlink(temporary.c_str());
        return WriteResult::Failure("cannot write " + target + ": " + std::string(step) +
                                    " failed: " + SystemError(code));
    };

    // Keep the old file's permissions; a fresh file gets the usual 0666 less the umask.
    struct stat old {};
    // The rename carries the temporary's own mode to the target, so the old mode is copied here
    // first.
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);

    int code = 0;
    const std::size_t limit = fault && fault->failAfterBytes ? *fault->failAfterBytes : bytes.size();
    if (!WriteAll(fd, bytes, limit, code)) return fail("writing", code);
    // The content must reach the disk before the rename does; otherwise a power cut could leave
    // the target's name on a file with missing bytes.
    if (::fsync(fd) != 0) return fail("flushing", errno);
    const int closing = ::close(fd);
    // Cleared before the result is looked at, so that fail does not close the number a second
    // time; another thread may have been given it by then.
    fd = -1;
    if (closing != 0) return fail("closing", errno);
    if (fault && fault->failRename) return fail("renaming", EIO);
    // Both names lie in one folder, which is what lets rename replace the target in a single step.
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail("renaming", errno);

    FolderOf(target, folder);
    SyncDirectory(folder);
    return WriteResult::Success();
}

}  // namespace

WriteResult WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    try {
        WriteResult result = WriteFileAtomicImpl(path, bytes);
        if (result) TellObserver(path);
        return result;
    } catch (const std::exception& e) {
        return WriteResult::Failure("cannot write " + path.string() + ": " + e.what());
    }
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error,
                                    std::size_t maxBytes) {
    auto failed = [&](const std::string& why) -> std::optional<std::string> {
        if (error) *error = "cannot read " + path.string() + ": " + why;
        return std::nullopt;
    };
    try {
        // O_NONBLOCK so that a pipe put where a file should be cannot hang the game.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return failed(SystemError(errno));
        struct stat info {};
        if (::fstat(fd, &info) != 0) {
            // Saved first, because close may change errno.
            const int code = errno;
            ::close(fd);
            return failed(SystemError(code));
        }
        if (!S_ISREG(info.st_mode)) {
            ::close(fd);
            return failed(S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file");
        }
        const auto tooLarge = [&] {
            ::close(fd);
            return failed("it is larger than " + std::to_string(maxBytes) + " bytes");
        };
        // Refuses an oversized file before any memory is reserved for it; a file of exactly
        // maxBytes passes.
        if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return tooLarge();
        std::string content;
        content.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                const int code = errno;
                ::close(fd);
                return failed(SystemError(code));
            }
            content.append(buffer, static_cast<std::size_t>(n));
            if (content.size() > maxBytes) return tooLarge();  // it grew while being read
        }
        ::close(fd);
        return content;
    } catch (const std::exception& e) {
        return failed(e.what());
    }
}

void SetAtomicWriteObserver(AtomicWriteObserver observer) {
    std::lock_guard lock(observerMutex);
    writeObserver = std::move(observer);
}

int RemoveStaleTemporaries(const std::filesystem::path& directory) {
    int removed = 0;
    try {
        std::error_code ec;
        // With ec, a folder that is missing or cannot be opened gives an empty loop and a result
        // of 0.
        for (const auto& entry : std::filesystem::directory_iterator(directory, ec)) {
            const std::string name = entry.path().filename().string();
            // Searched from the end, because the target's own name may hold the mark:
            // a.tmp-b.tmp-42-7 leaves 42-7. A mark at 0 has no target name in front of it.
            const auto mark = name.rfind(".tmp-");
            if (mark == std::string::npos || mark == 0) continue;
            // "<pid>-<counter>", both decimal: anything else is not ours.
            const std::string rest = name.substr(mark + 5);
            const auto dash = rest.find('-');
            if (dash == std::string::npos || dash == 0 || dash + 1 == rest.size()) continue;
            if (rest.find_first_not_of("0123456789-") != std::string::npos ||
                rest.find('-', dash + 1) != std::string::npos)
                continue;
            const long pid = std::strtol(rest.substr(0, dash).c_str(), nullptr, 10);
            // kill reads 0 and negative numbers as process groups, so they must not reach the
            // probe below.
            if (pid <= 0) continue;
            // A writer still running (or a pid taken again since) may be about to rename it.
            if (pid == ::getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM) continue;
            if (!entry.is_regular_file(ec)) continue;
            if (std::filesystem::remove(entry.path(), ec)) {
                ++removed;
                Log::Info("removed " + entry.path().string() + ", left by an interrupted write");
            }
        }
    } catch (const std::exception& e) {
        Log::Warning("could not clear interrupted writes in " + directory.string() + ": " + e.what());
    }
    return removed;
}

void SetAtomicWriteFault(const AtomicWriteFault& fault) {
    std::lock_guard lock(faultMutex);
    activeFault = fault;
}

void ClearAtomicWriteFault() {
    std::lock_guard lock(faultMutex);
    activeFault.reset();
}

}  // namespace Engine
