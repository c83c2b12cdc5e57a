#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

#include "engine/storage/AtomicFile.h"

namespace Engine {

// Small typed settings (int, float, string) kept in one JSON file, each value with its type:
//   {"musicOn":{"type":"int","value":1},"volume":{"type":"float","value":0.8}}
// A getter asked for a key holding another type returns the caller's default: GetInt on a key set
// with SetFloat gives the default, not a converted number (the common engine behaves the same).
// Setting a key with another type replaces it.
//
// With auto-save on (the default) every change is written at once, atomically; with it off, call
// Save() after important changes and at quit, since the destructor does not write. A file that
// cannot be parsed is moved aside, a warning logged, and the store starts empty; single entries
// that are malformed are skipped with a warning. Non-finite floats are stored as "NaN",
// "Infinity" and "-Infinity". Thread-safe; never throws.
class PreferenceStore {
public:
    // Opens the store kept at `file` and loads it.
    explicit PreferenceStore(std::filesystem::path file);

    // The game's store, at DataFolder::Path() + "/preferences.json", opened on first use and
    // reopened when the data folder changes.
    static PreferenceStore& Instance();
    static constexpr std::string_view FileName = "preferences.json";

    void SetInt(std::string_view key, std::int32_t value);
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every value now. Failures are logged too.
    WriteResult Save();
    // Replaces the values in memory with the file's. True if the file was absent or read; false if
    // it was unusable (and moved aside), leaving the store empty.
    bool Load();
    // The same from text rather than the file (tools, fuzzing): nothing is moved aside or written.
    // True if the text was a usable object.
    bool LoadFromText(std::string_view text);

    void SetAutoSave(bool enabled);
    bool AutoSave() const;

    const std::filesystem::path& FilePath() const { return file; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    void Store(std::string_view key, Value value);
    WriteResult SaveLocked();
    void AutoSaveLocked();
    void ReadEntriesLocked(const nlohmann::ordered_json& document);

    const std::filesystem::path file;
    mutable std::mutex mutex;
    std::map<std::string, Value, std::less<>> values;
    bool autoSave = true;
};

}  // namespace Engine
