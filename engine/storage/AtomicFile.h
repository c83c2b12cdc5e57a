#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// Outcome of a write: ok, or the reason it failed (with the path and the system's error text).
struct WriteResult {
    bool ok = false;
    std::string error;

    explicit operator bool() const { return ok; }
    static WriteResult Success() { return {true, {}}; }
    static WriteResult Failure(std::string why) { return {false, std::move(why)}; }
};

// Replaces the file at `path` with `bytes` so that a reader (or the next start after a crash or a
// power cut) sees either the whole old file or the whole new one, never a mix. The bytes go to a
// temporary file beside the target, are flushed to disk, and the temporary is renamed over the
// target; the directory is flushed so the rename itself survives. On failure the temporary is
// removed and the old file is left as it was. The parent directory must exist. Never throws.
WriteResult WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes);

// Told the path of every file WriteFileAtomic has just replaced, on the writing thread. A platform
// whose files live in memory until copied to lasting storage (the browser's) starts that copy
// here, so a save is kept as soon as it is written. One observer; an empty one removes it.
using AtomicWriteObserver = std::function<void(const std::filesystem::path&)>;
void SetAtomicWriteObserver(AtomicWriteObserver observer);

// The whole file, or nothing if it is missing, not a regular file, unreadable or longer than
// `maxBytes` (`error` says why). Never throws.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr,
                                    std::size_t maxBytes = SIZE_MAX);

// Removes the temporaries ("<name>.tmp-<pid>-<n>") that a writer killed mid-write left in
// `directory`, when their process is gone; files of a live writer are kept. Returns how many went.
// Never throws.
int RemoveStaleTemporaries(const std::filesystem::path& directory);

// Fault injection for tests of interrupted writes. While set, every WriteFileAtomic in the process
// obeys it; reset with ClearAtomicWriteFault().
struct AtomicWriteFault {
    // Stop writing after this many bytes and fail, as a full disk or a crash mid-write would.
    std::optional<std::size_t> failAfterBytes;
    // Write everything but fail the rename, as a crash just before it would.
    bool failRename = false;
};
void SetAtomicWriteFault(const AtomicWriteFault& fault);
void ClearAtomicWriteFault();

}  // namespace Engine
