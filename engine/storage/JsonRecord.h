#pragma once

#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonDocument.h"
#include "engine/storage/JsonWriter.h"
#include "engine/storage/RecordFields.h"
#include "engine/storage/TextFile.h"

namespace Engine {

// What FromJson made of a text. `parsed` is false when the text is not JSON or not an object; the
// record is then untouched. Otherwise every key that could be used was, and `warnings` lists the
// ones that were kept at their defaults, each starting with the key's path ("stats.best: ...").
struct RecordReadResult {
    bool parsed = false;
    std::string error;
    std::vector<std::string> warnings;

    explicit operator bool() const { return parsed; }
};

// Compact JSON ({"a":1,"b":[1,2]}) with keys in declaration order; SkipOnWrite fields are left
// out. Floats are written by FloatToText: shortest round-trip digits, integral values as "1.0",
// NaN and infinities as null (read back as a wrong type, so the default stays). std::map keys come
// out sorted. Strings with invalid UTF-8 get U+FFFD for the bad bytes.
template <Record T>
std::string ToJson(const T& record);

// Fills `record` from `text`. Keys that are absent keep the record's current values (its defaults
// when freshly made), unknown keys are ignored, keys of the wrong type or out of range keep the
// current value and are reported. In arrays, an element of the wrong type is dropped and reported.
// Never throws.
template <Record T>
RecordReadResult FromJson(std::string_view text, T& record);

// Reads a record file. Returns true if the file existed and was read (warnings are logged with the
// file's path). A missing file leaves the defaults and sets `existed` false. A file that cannot be
// read or parsed (broken JSON, invalid UTF-8, empty, not an object, a directory) is moved aside,
// a warning is logged, the defaults stay, `existed` is true and the result is false.
template <Record T>
bool LoadRecord(const std::filesystem::path& path, T& record, bool& existed);

// Writes the record atomically as UTF-8, with a byte-order mark if asked.
template <Record T>
WriteResult SaveRecord(const std::filesystem::path& path, const T& record, bool withBom = false);

namespace RecordDetail {

using Json = nlohmann::ordered_json;
using Warnings = std::vector<std::string>;

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsStringMap : std::false_type {};
template <class V, class C, class A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};

template <class T>
inline constexpr bool IsInteger =
    std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
    !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
    !std::is_same_v<T, wchar_t>;

template <class T>
inline constexpr bool AlwaysFalse = false;

std::string ChildPath(const std::string& parent, std::string_view key);
std::string IndexPath(const std::string& parent, std::size_t index);
void AddWarning(Warnings& warnings, const std::string& path, std::string_view expected, const Json& found);
void LogWarnings(const std::filesystem::path& path, const Warnings& warnings);

// Integers arrive as integer tokens, or as integral floats ("3.0") from writers that print all
// numbers as floats.
template <class T>
bool ReadInteger(const Json& json, T& out) {
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (!std::in_range<T>(value)) return false;
        out = static_cast<T>(value);
        return true;
    }
    if (json.is_number_integer()) {
        const auto value = json.get<std::int64_t>();
        if (!std::in_range<T>(value)) return false;
        out = static_cast<T>(value);
        return true;
    }
    if (json.is_number_float()) {
        const double value = json.get<double>();
        if (!std::isfinite(value) || std::trunc(value) != value) return false;
        // Compare in double; the bounds of 64-bit types are exact powers of two there.
        if (value < static_cast<double>(std::numeric_limits<T>::min()) ||
            value >= static_cast<double>(std::numeric_limits<T>::max()) + 1.0)
            return false;
        out = static_cast<T>(value);
        return true;
    }
    return false;
}

template <class T>
void WriteValue(JsonWriter& writer, const T& value);

template <Record T>
void WriteRecord(JsonWriter& writer, const T& record) {
    writer.BeginObject();
    std::apply(
        [&](const auto&... field) {
            auto writeOne = [&](const auto& f) {
                if (HasFlag(f.flags, FieldFlags::SkipOnWrite)) return;
                writer.Key(f.key);
                WriteValue(writer, record.*(f.member));
            };
            (writeOne(field), ...);
        },
        RecordFields<T>::fields);
    writer.EndObject();
}

template <class T>
void WriteValue(JsonWriter& writer, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        writer.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        WriteValue(writer, static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (IsInteger<T> && std::is_signed_v<T>) {
        writer.Int(static_cast<std::int64_t>(value));
    } else if constexpr (IsInteger<T>) {
        writer.UInt(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        writer.Float(value);
    } else if constexpr (std::is_same_v<T, double>) {
        writer.Double(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        writer.String(value);
    } else if constexpr (IsVector<T>::value) {
        writer.BeginArray();
        for (const auto& element : value) WriteValue(writer, element);
        writer.EndArray();
    } else if constexpr (IsStringMap<T>::value) {
        writer.BeginObject();
        for (const auto& [key, element] : value) {
            writer.Key(key);
            WriteValue(writer, element);
        }
        writer.EndObject();
    } else if constexpr (Record<T>) {
        WriteRecord(writer, value);
    } else {
        static_assert(AlwaysFalse<T>, "this field type is not supported in records");
    }
}

template <class T>
bool ReadValue(const Json& json, T& out, const std::string& path, Warnings& warnings);

template <Record T>
bool ReadRecord(const Json& json, T& record, const std::string& path, Warnings& warnings) {
    if (!json.is_object()) {
        AddWarning(warnings, path, "an object", json);
        return false;
    }
    std::apply(
        [&](const auto&... field) {
            auto readOne = [&](const auto& f) {
                const auto found = json.find(std::string(f.key));
                if (found == json.end()) return;
                using Member = typename std::decay_t<decltype(f)>::MemberType;
                if constexpr (IsInteger<Member>) {
                    Member value = record.*(f.member);
                    if (!ReadValue(*found, value, ChildPath(path, f.key), warnings)) return;
                    const bool belowMin =
                        f.min != std::numeric_limits<std::int64_t>::min() && std::cmp_less(value, f.min);
                    const bool aboveMax =
                        f.max != std::numeric_limits<std::int64_t>::max() && std::cmp_greater(value, f.max);
                    if (belowMin || aboveMax) {
                        AddWarning(warnings, ChildPath(path, f.key),
                                   "an integer >= " + std::to_string(f.min) +
                                       (f.max < std::numeric_limits<std::int64_t>::max()
                                            ? " and <= " + std::to_string(f.max)
                                            : std::string()),
                                   *found);
                        return;
                    }
                    record.*(f.member) = value;
                } else {
                    ReadValue(*found, record.*(f.member), ChildPath(path, f.key), warnings);
                }
            };
            (readOne(field), ...);
        },
        RecordFields<T>::fields);
    return true;
}

// Scalars are assigned only on success, so a bad value leaves the previous one in place.
template <class T>
bool ReadValue(const Json& json, T& out, const std::string& path, Warnings& warnings) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            AddWarning(warnings, path, "true or false", json);
            return false;
        }
        out = json.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> raw{};
        if (!ReadInteger(json, raw)) {
            AddWarning(warnings, path, "an integer", json);
            return false;
        }
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (IsInteger<T>) {
        if (!ReadInteger(json, out)) {
            AddWarning(warnings, path,
                       std::is_signed_v<T> ? "an integer in range" : "a non-negative integer in range", json);
            return false;
        }
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        if (!json.is_number() || std::abs(json.get<double>()) > std::numeric_limits<float>::max()) {
            AddWarning(warnings, path, "a number in float range", json);
            return false;
        }
        out = static_cast<float>(json.get<double>());
        return true;
    } else if constexpr (std::is_same_v<T, double>) {
        if (!json.is_number()) {
            AddWarning(warnings, path, "a number", json);
            return false;
        }
        out = json.get<double>();
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) {
            AddWarning(warnings, path, "a string", json);
            return false;
        }
        out = json.get_ref<const std::string&>();
        return true;
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) {
            AddWarning(warnings, path, "an array", json);
            return false;
        }
        T result;
        result.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            typename T::value_type element{};
            if (ReadValue(json[i], element, IndexPath(path, i), warnings))
                result.push_back(std::move(element));
        }
        out = std::move(result);
        return true;
    } else if constexpr (IsStringMap<T>::value) {
        if (!json.is_object()) {
            AddWarning(warnings, path, "an object", json);
            return false;
        }
        T result;
        for (const auto& [key, item] : json.items()) {
            typename T::mapped_type element{};
            if (ReadValue(item, element, ChildPath(path, key), warnings))
                result.insert_or_assign(key, std::move(element));
        }
        out = std::move(result);
        return true;
    } else if constexpr (Record<T>) {
        return ReadRecord(json, out, path, warnings);
    } else {
        static_assert(AlwaysFalse<T>, "this field type is not supported in records");
    }
}

}  // namespace RecordDetail

template <Record T>
std::string ToJson(const T& record) {
    JsonWriter writer;
    RecordDetail::WriteRecord(writer, record);
    return writer.Take();
}

template <Record T>
RecordReadResult FromJson(std::string_view text, T& record) {
    RecordReadResult result;
    try {
        RecordDetail::Json document;
        if (!ParseJsonObject(text, document, result.error)) return result;
        result.parsed = true;
        RecordDetail::ReadRecord(document, record, std::string(), result.warnings);
    } catch (const std::exception& e) {
        result.warnings.push_back(std::string("reading stopped early: ") + e.what());
    }
    return result;
}

template <Record T>
bool LoadRecord(const std::filesystem::path& path, T& record, bool& existed) {
    existed = false;
    try {
        RecordDetail::Json document;
        if (!LoadJsonObjectFile(path, document, existed)) return false;
        RecordDetail::Warnings warnings;
        RecordDetail::ReadRecord(document, record, std::string(), warnings);
        RecordDetail::LogWarnings(path, warnings);
        return true;
    } catch (const std::exception& e) {
        RecordDetail::LogWarnings(path, {std::string("reading stopped early: ") + e.what()});
        return false;
    }
}

template <Record T>
WriteResult SaveRecord(const std::filesystem::path& path, const T& record, bool withBom) {
    // The writer of the last save of this kind, text and nesting, is kept for the next: saves come
    // during play, and each would otherwise grow them from nothing. It is taken out while in use, so
    // a save from inside a save writes with a writer of its own.
    static thread_local JsonWriter kept;
    JsonWriter writer = std::move(kept);
    writer.Reset();
    try {
        RecordDetail::WriteRecord(writer, record);
    } catch (const std::exception& e) {
        kept = std::move(writer);
        return WriteResult::Failure("could not write " + path.string() + ": " + e.what());
    }
    WriteResult result = WriteText(path, writer.Text(), withBom);
    kept = std::move(writer);
    return result;
}

}  // namespace Engine
