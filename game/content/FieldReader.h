#pragma once
#include <cstdint>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "game/content/LevelError.h"

namespace Game {

using Json = nlohmann::ordered_json;

// Reads fields of a JSON document and, instead of throwing, notes every problem with the path of
// the field and what was expected, so one pass reports everything wrong with a file.
class FieldReader {
public:
    FieldReader(std::string file, LevelErrors& errors) : file(std::move(file)), errors(&errors) {}

    static std::string Join(std::string_view path, std::string_view key);
    static std::string Index(std::string_view path, size_t index);
    // "a string", "an array", "a number"...
    static std::string Describe(const Json& value);

    void Error(std::string path, std::string message);
    size_t ErrorCount() const { return errors->size(); }
    const std::string& File() const { return file; }

    // The member, or null; a missing required member is reported.
    const Json* Member(const Json& object, std::string_view path, std::string_view key, bool required);
    // Each reports a wrong type; optional readers return nothing when the member is absent.
    std::optional<double> Number(const Json& object, std::string_view path, std::string_view key, bool required);
    std::optional<int32_t> Integer(const Json& object, std::string_view path, std::string_view key, bool required);
    std::optional<bool> Bool(const Json& object, std::string_view path, std::string_view key, bool required);
    std::optional<std::string> String(const Json& object, std::string_view path, std::string_view key,
                                      bool required);
    std::optional<Engine::Color> Colour(const Json& object, std::string_view path, std::string_view key,
                                        bool required);
    // [x, y, z] in metres.
    std::optional<Engine::Vec3> Point(const Json& value, const std::string& path);
    // Members not in `allowed` are reported (a misspelt field would otherwise be silently ignored).
    void KnownKeys(const Json& object, std::string_view path, std::initializer_list<std::string_view> allowed);
    bool ExpectObject(const Json& value, const std::string& path);

private:
    std::string file;
    LevelErrors* errors;
};

}  // namespace Game
