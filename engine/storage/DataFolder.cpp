/*
 * Works out which folder holds the player's files, creates it on demand and hands it out as a path
 * or as text. Resolve picks the folder from the override or the environment, Ensure creates it,
 * and Path joins the two and logs a failure once per folder. PathStringInto puts a cache per
 * thread in front of that. One mutex guards the override and the set of reported folders; it is
 * not recursive, so it must not be held while calling Resolve, Ensure or Path.
 */
#include "engine/storage/DataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <set>
#include <system_error>

#include "engine/storage/Log.h"

namespace Engine {

namespace {

constexpr const char* FolderName = "vantor-roll";

std::mutex mutex;
std::filesystem::path overrideFolder;
std::atomic<std::uint64_t> overrideChanges{0};  // counts SetOverride calls, for PathStringInto
std::set<std::filesystem::path> reportedFailures;  // log each failing folder once, not every save

// For / there is no relative part, so the loop stops and the root stays as it is.
std::filesystem::path WithoutTrailingSlash(std::filesystem::path folder) {
    folder = folder.lexically_normal();
    // "/a/b/" normalises to "/a/b/" whose file name is empty; its parent is "/a/b".
    while (!folder.has_filename() && folder.has_relative_path()) folder = folder.parent_path();
    return folder;
}

// Unset, empty and relative values all come back as an empty path, which the callers take as not
// given.
std::filesystem::path AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    std::filesystem::path folder(value);
    return folder.is_absolute() ? folder : std::filesystem::path();
}

std::filesystem::path HomeFolder() {
    std::filesystem::path home = AbsoluteEnv("HOME");
    if (!home.empty()) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return entry->pw_dir;
    return {};
}

}  // namespace

void DataFolder::SetOverride(const std::filesystem::path& folder) {
    std::filesystem::path absolute;
    if (!folder.empty()) {
        std::error_code ec;
        absolute = std::filesystem::absolute(folder, ec);
        if (ec) absolute = folder;
        absolute = WithoutTrailingSlash(absolute);
    }
    std::lock_guard lock(mutex);
    overrideFolder = std::move(absolute);
    // Raised after the folder is stored, so a thread that sees the new count also sees the new
    // folder and cannot keep the old one under it.
    overrideChanges.fetch_add(1);
}

void DataFolder::ClearOverride() {
    SetOverride({});
}

std::filesystem::path DataFolder::Resolve() {
    try {
        {
            std::lock_guard lock(mutex);
            if (!overrideFolder.empty()) return overrideFolder;
        }
        if (std::filesystem::path xdg = AbsoluteEnv("XDG_DATA_HOME"); !xdg.empty())
            return WithoutTrailingSlash(xdg / FolderName);
        if (std::filesystem::path home = HomeFolder(); !home.empty())
            return WithoutTrailingSlash(home / ".local" / "share" / FolderName);
        // No home at all (some service accounts): keep the saves beside the working directory.
        std::error_code ec;
        return WithoutTrailingSlash(std::filesystem::current_path(ec) / FolderName);
    } catch (const std::exception&) {
        return FolderName;
    }
}

bool DataFolder::Ensure(std::string* error) {
    std::filesystem::path folder;
    try {
        folder = Resolve();
        std::error_code ec;
        if (std::filesystem::is_directory(folder, ec)) return true;
        std::filesystem::create_directories(folder, ec);
        if (!ec && std::filesystem::is_directory(folder)) return true;
        std::error_code existsError;
        std::string why = ec ? ec.message() : "something else is in the way";
        if (std::filesystem::exists(folder, existsError)) why = "a file of that name is in the way";
        if (error) *error = "cannot create the data folder " + folder.string() + ": " + why;
    } catch (const std::exception& e) {
        if (error) *error = "cannot create the data folder " + folder.string() + ": " + e.what();
    }
    return false;
}

std::filesystem::path DataFolder::Path() {
    std::string error;
    if (!Ensure(&error)) {
        const std::filesystem::path folder = Resolve();
        bool first = false;
        {
            std::lock_guard lock(mutex);
            // insert reports true only when the folder was not yet in the set, so a repeated
            // failure stays quiet while a different folder is still logged.
            first = reportedFailures.insert(folder).second;
        }
        if (first) Log::Error(error + "; nothing will be saved there");
    }
    return Resolve();
}

std::string DataFolder::PathString() {
    return Path().string();
}

void DataFolder::PathStringInto(std::string& out) {
    // The last answer on this thread and what it came from. The working directory is not among
    // the inputs, so an answer built from it is never reused.
    struct Kept {
        bool valid = false;
        std::uint64_t overrideChanges = 0;
        std::string xdg, home, text;
    };
    thread_local Kept kept;
    const auto same = [](const std::string& known, const char* value) { return known == (value ? value : ""); };
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // Read before the path is built: if SetOverride runs in between, the answer is kept under the
    // old count and the next call rebuilds it.
    const std::uint64_t changes = overrideChanges.load();
    if (kept.valid && kept.overrideChanges == changes && same(kept.xdg, xdg) && same(kept.home, home)) {
        struct stat info {};
        // A folder deleted since the last call fails this test, and the slow path below tries to
        // create it again.
        if (::stat(kept.text.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            out.assign(kept.text);
            return;
        }
    }
    // Cleared first, so that an exception while building the text cannot leave a half-updated
    // answer marked usable.
    kept.valid = false;
    kept.text = PathString();
    bool fromOverride = false;
    {
        std::lock_guard lock(mutex);
        fromOverride = !overrideFolder.empty();
    }
    const auto absolute = [](const char* value) { return value && value[0] == '/'; };
    // Without an override or an absolute variable the folder came from the user database or the
    // working directory, which the checks above do not watch.
    kept.valid = fromOverride || absolute(xdg) || absolute(home);
    kept.overrideChanges = changes;
    kept.xdg = xdg ? xdg : "";
    kept.home = home ? home : "";
    out.assign(kept.text);
}

}  // namespace Engine
