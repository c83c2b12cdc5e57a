/*
 * Keeps typed preferences in a sorted map and mirrors them to one JSON file. The setters go
 * through Store, which changes the map and, with auto-save on, rewrites the whole file; the
 * getters answer from the map alone. Loading runs the other way: ReadEntriesLocked checks each
 * parsed entry before it enters the map. One mutex guards the map and the auto-save switch.
 * Methods ending in Locked expect the caller to hold it, and it is not recursive, so they must not
 * call public methods that lock.
 */
#include "engine/storage/PreferenceStore.h"

#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/storage/DataFolder.h"
#include "engine/storage/JsonDocument.h"
#include "engine/storage/JsonWriter.h"
#include "engine/storage/Log.h"
#include "engine/storage/TextFile.h"

namespace Engine {

namespace {

using Json = nlohmann::ordered_json;

// JSON has no literal for NaN or the infinities, so they go out as the three strings ReadFloat
// looks for. Change both functions together.
void WriteFloat(JsonWriter& writer, float value) {
    if (std::isnan(value)) {
        writer.String("NaN");
    } else if (std::isinf(value)) {
        writer.String(value > 0 ? "Infinity" : "-Infinity");
    } else {
        writer.Float(value);
    }
}

std::optional<float> ReadFloat(const Json& json) {
    if (json.is_number()) {
        const double value = json.get<double>();
        // Checked while still a double, since converting a value beyond float's range is
        // undefined: 1e39 is refused here, while an integer such as 1 passes and becomes 1.0f.
        if (std::abs(value) > std::numeric_limits<float>::max()) return std::nullopt;
        return static_cast<float>(value);
    }
    if (json.is_string()) {
        const auto& text = json.get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<float>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::optional<std::int32_t> ReadInt(const Json& json) {
    // The unsigned test comes first because is_number_integer is true for unsigned numbers too,
    // and reading a huge one as int64 would change its value. 3000000000 lands here and fails the
    // range check; -5 takes the other branch; 2.0 takes neither.
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (std::in_range<std::int32_t>(value)) return static_cast<std::int32_t>(value);
    } else if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        if (std::in_range<std::int32_t>(value)) return static_cast<std::int32_t>(value);
    }
    return std::nullopt;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path filePath) : file(std::move(filePath)) {
    Load();
}

PreferenceStore& PreferenceStore::Instance() {
    // Never destroyed, so a component saving from its own destructor at exit still finds it. The
    // store follows the data folder: a program that points it elsewhere (a test, a --data-dir given
    // late) gets the store of the new folder; earlier references keep their own, still valid.
    static auto* stores = new std::vector<PreferenceStore*>();
    const std::filesystem::path file = DataFolder::Path() / FileName;
    // The vector holds pointers, so its growth does not move a store that callers already refer
    // to.
    if (stores->empty() || stores->back()->FilePath() != file) stores->push_back(new PreferenceStore(file));
    return *stores->back();
}

// The variant comparison covers type as well as value, so an int 1 over a float 1.0 counts as a
// change and replaces it. An exception returns before the save, as there is then no change to
// write.
void PreferenceStore::Store(std::string_view key, Value value) {
    std::lock_guard lock(mutex);
    try {
        auto found = values.find(key);
        if (found == values.end()) {
            values.emplace(std::string(key), std::move(value));
        } else if (found->second == value) {
            return;  // unchanged: no write
        } else {
            found->second = std::move(value);
        }
    } catch (const std::exception& e) {
        Log::Error("could not keep preference " + std::string(key) + ": " + e.what());
        return;
    }
    // Still under the lock, so the file gets the map as this change left it. If the write fails,
    // the new value stays in memory for a later save.
    AutoSaveLocked();
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    Store(key, Value(value));
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
    Store(key, Value(value));
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    // Copying the text can run out of memory before Store's own try block is entered, so it needs
    // one here. The numeric setters allocate nothing for their value.
    try {
        Store(key, Value(std::string(value)));
    } catch (const std::exception& e) {
        Log::Error("could not keep preference " + std::string(key) + ": " + e.what());
    }
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    std::lock_guard lock(mutex);
    const auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    // get_if gives null when the key holds another type, which leads to the default just as a
    // missing key does.
    const auto* value = std::get_if<std::int32_t>(&found->second);
    return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex);
    const auto found = values.find(key);
    if (found == values.end()) return defaultValue;
    const auto* value = std::get_if<float>(&found->second);
    return value ? *value : defaultValue;
}

// Returns a copy, as a reference into the map could be changed or freed by another thread once the
// lock is released.
std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex);
    const auto found = values.find(key);
    if (found != values.end())
        if (const auto* value = std::get_if<std::string>(&found->second)) return *value;
    return std::string(defaultValue);
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex);
    return values.find(key) != values.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex);
    const auto found = values.find(key);
    if (found == values.end()) return;
    values.erase(found);
    AutoSaveLocked();
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex);
    values.clear();
    AutoSaveLocked();
}

void PreferenceStore::SetAutoSave(bool enabled) {
    std::lock_guard lock(mutex);
    // Switching this on writes nothing by itself; changes made while it was off reach the file
    // with the next change or Save, since a save covers the whole map.
    autoSave = enabled;
}

bool PreferenceStore::AutoSave() const {
    std::lock_guard lock(mutex);
    return autoSave;
}

WriteResult PreferenceStore::Save() {
    std::lock_guard lock(mutex);
    return SaveLocked();
}

void PreferenceStore::AutoSaveLocked() {
    if (autoSave) SaveLocked();
}

WriteResult PreferenceStore::SaveLocked() {
    WriteResult result;
    try {
        // The text is built in memory before the file is touched, so an exception while building
        // it leaves the file as it was. Keys come out in the map's sorted order.
        JsonWriter writer;
        writer.BeginObject();
        for (const auto& [key, value] : values) {
            writer.Key(key);
            writer.BeginObject();
            writer.Key("type");
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                writer.String("int");
                writer.Key("value");
                writer.Int(*i);
            } else if (const auto* f = std::get_if<float>(&value)) {
                writer.String("float");
                writer.Key("value");
                WriteFloat(writer, *f);
            } else {
                writer.String("string");
                writer.Key("value");
                writer.String(std::get<std::string>(value));
            }
            writer.EndObject();
        }
        writer.EndObject();
        result = WriteFileAtomic(file, writer.Text());
    } catch (const std::exception& e) {
        result = WriteResult::Failure("cannot write " + file.string() + ": " + e.what());
    }
    if (!result) Log::Error("preferences not saved: " + result.error);
    return result;
}

// Adds to the map without clearing it; both callers do that first. A skipped entry is absent from
// memory, so the next save drops it from the file too.
void PreferenceStore::ReadEntriesLocked(const Json& document) {
    for (const auto& item : document.items()) {
        // Named, not bound: a lambda cannot capture a structured binding in every compiler we build with.
        const std::string& key = item.key();
        const Json& entry = item.value();
        auto skip = [&](std::string_view reason) {
            Log::Warning(file.string() + ": preference " + key + " skipped: " + std::string(reason));
        };
        // These tests must precede the lookups below: operator[] on a const Json requires the key
        // to exist, and get_ref throws if the type is not a string.
        if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") ||
            !entry["type"].is_string()) {
            skip("expected {\"type\":...,\"value\":...}");
            continue;
        }
        const std::string& type = entry["type"].get_ref<const std::string&>();
        const Json& value = entry["value"];
        if (type == "int") {
            if (const auto i = ReadInt(value))
                values.insert_or_assign(key, Value(*i));
            else
                skip("expected a 32-bit integer value");
        } else if (type == "float") {
            if (const auto f = ReadFloat(value))
                values.insert_or_assign(key, Value(*f));
            else
                skip("expected a float value");
        } else if (type == "string") {
            if (value.is_string())
                values.insert_or_assign(key, Value(value.get<std::string>()));
            else
                skip("expected a string value");
        } else {
            skip("unknown type \"" + type + "\"");
        }
    }
}

bool PreferenceStore::LoadFromText(std::string_view text) {
    std::lock_guard lock(mutex);
    values.clear();
    try {
        Json document;
        std::string error;
        if (!ParseJsonObject(StripUtf8Bom(text), document, error)) return false;
        ReadEntriesLocked(document);
        return true;
    } catch (const std::exception&) {
        // An exception may come midway through the entries; clearing keeps a half-read set from
        // being used.
        values.clear();
        return false;
    }
}

bool PreferenceStore::Load() {
    std::lock_guard lock(mutex);
    values.clear();
    try {
        Json document;
        bool existed = false;
        // With no file, existed stays false and the result is true, as on a first run; a file that
        // exists but gave no object yields false.
        if (!LoadJsonObjectFile(file, document, existed)) return !existed;

        ReadEntriesLocked(document);
        return true;
    } catch (const std::exception& e) {
        values.clear();
        Log::Warning("cannot use preferences " + file.string() + " (" + e.what() +
                     "); going on with defaults");
        return false;
    }
}

}  // namespace Engine
