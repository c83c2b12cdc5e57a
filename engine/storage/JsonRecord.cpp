/*
 * Builds the key paths and warning texts used when a record is read, and logs them. The path grows
 * by one step per nesting level, so a warning can name the exact key or element that was ignored.
 */
#include "engine/storage/JsonRecord.h"

#include "engine/storage/Log.h"

namespace Engine::RecordDetail {

// An empty parent is the top level, so "best" stays "best", while under "stats" it becomes
// "stats.best".
std::string ChildPath(const std::string& parent, std::string_view key) {
    if (parent.empty()) return std::string(key);
    std::string path = parent;
    path += '.';
    path += key;
    return path;
}

std::string IndexPath(const std::string& parent, std::size_t index) {
    return parent + "[" + std::to_string(index) + "]";
}

void AddWarning(Warnings& warnings, const std::string& path, std::string_view expected, const Json& found) {
    std::string foundText;
    // These values are short enough to quote, as in "found 3.5"; strings, objects and arrays are
    // only named by kind, whatever their length.
    if (found.is_number() || found.is_boolean() || found.is_null()) {
        foundText = found.dump();
    } else if (found.is_string()) {
        foundText = "a string";
    } else if (found.is_object()) {
        foundText = "an object";
    } else if (found.is_array()) {
        foundText = "an array";
    } else {
        foundText = found.type_name();
    }
    warnings.push_back((path.empty() ? std::string("top level") : path) + ": expected " +
                       std::string(expected) + ", found " + foundText + "; ignored");
}

void LogWarnings(const std::filesystem::path& path, const Warnings& warnings) {
    for (const std::string& warning : warnings) Log::Warning(path.string() + ": " + warning);
}

}  // namespace Engine::RecordDetail
