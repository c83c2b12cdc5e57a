/*
 * Turns members of a JSON document into checked C++ values, and turns whatever does not fit into
 * entries of a shared error list instead of exceptions. The typed readers fetch through Member,
 * which settles absence, and then test the type themselves, so an empty optional means either
 * absent or already reported. A caller that must know whether anything went wrong compares
 * ErrorCount before and after. The list belongs to the caller and must outlive the reader, which
 * holds only a pointer to it.
 */
#include "game/content/FieldReader.h"

#include <cmath>
#include <limits>

namespace Game {

// An empty path stands for the document's root, so the key is used alone: "" with "road" gives
// "road", and "road" with "width" gives "road.width".
std::string FieldReader::Join(std::string_view path, std::string_view key) {
    if (path.empty()) return std::string(key);
    std::string out(path);
    out += '.';
    out += key;
    return out;
}

std::string FieldReader::Index(std::string_view path, size_t index) {
    return std::string(path) + "[" + std::to_string(index) + "]";
}

// Scalars are shown with their value, but objects and arrays only by type, so a large array never
// ends up inside a message.
std::string FieldReader::Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a string \"" + value.get<std::string>() + "\"";
        case Json::value_t::boolean: return value.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return "the number " + value.dump();
        default: return "something else";
    }
}

void FieldReader::Error(std::string path, std::string message) {
    errors->push_back(LevelError{file, std::move(path), std::move(message)});
}

bool FieldReader::ExpectObject(const Json& value, const std::string& path) {
    if (value.is_object()) return true;
    Error(path, "expected an object, found " + Describe(value));
    return false;
}

const Json* FieldReader::Member(const Json& object, std::string_view path, std::string_view key, bool required) {
    // A holder that is not an object gives null without an error, even for a required key.
    // Reporting the holder's own type is the caller's job, normally through ExpectObject.
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    if (it == object.end()) {
        if (required) Error(Join(path, key), "missing (required)");
        return nullptr;
    }
    // The pointer leads into the caller's document, so it holds only while that document lives and
    // is not changed.
    return &*it;
}

std::optional<double> FieldReader::Number(const Json& object, std::string_view path, std::string_view key,
                                          bool required) {
    const Json* v = Member(object, path, key, required);
    if (!v) return std::nullopt;
    if (!v->is_number()) {
        Error(Join(path, key), "expected a number, found " + Describe(*v));
        return std::nullopt;
    }
    const double d = v->get<double>();
    // Range tests such as w < 2 || w > 30 are false for NaN, so the callers rely on it being
    // stopped here.
    if (!std::isfinite(d)) {
        Error(Join(path, key), "expected a finite number");
        return std::nullopt;
    }
    return d;
}

std::optional<int32_t> FieldReader::Integer(const Json& object, std::string_view path, std::string_view key,
                                            bool required) {
    const Json* v = Member(object, path, key, required);
    if (!v) return std::nullopt;
    // A float without a fraction counts as whole: 3.0 is read as 3, while 3.5 is refused.
    const bool whole = v->is_number_integer() || v->is_number_unsigned() ||
                       (v->is_number_float() && std::floor(v->get<double>()) == v->get<double>());
    if (!whole) {
        Error(Join(path, key), "expected a whole number, found " + Describe(*v));
        return std::nullopt;
    }
    // A double holds each 32-bit integer exactly, so the range is tested there before narrowing:
    // 2147483648 is reported instead of being cast out of range.
    const double d = v->get<double>();
    if (d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max()) {
        Error(Join(path, key), "expected a 32-bit whole number, found " + Describe(*v));
        return std::nullopt;
    }
    return static_cast<int32_t>(d);
}

std::optional<bool> FieldReader::Bool(const Json& object, std::string_view path, std::string_view key,
                                      bool required) {
    const Json* v = Member(object, path, key, required);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) {
        Error(Join(path, key), "expected true or false, found " + Describe(*v));
        return std::nullopt;
    }
    return v->get<bool>();
}

std::optional<std::string> FieldReader::String(const Json& object, std::string_view path, std::string_view key,
                                               bool required) {
    const Json* v = Member(object, path, key, required);
    if (!v) return std::nullopt;
    if (!v->is_string()) {
        Error(Join(path, key), "expected a string, found " + Describe(*v));
        return std::nullopt;
    }
    return v->get<std::string>();
}

std::optional<Engine::Color> FieldReader::Colour(const Json& object, std::string_view path, std::string_view key,
                                                 bool required) {
    const Json* v = Member(object, path, key, required);
    if (!v) return std::nullopt;
    if (v->is_string()) {
        // Both conditions must hold, so a bare "9fd3ff" without its '#' is refused. A string that
        // fails either one falls through to the same error as a wrong type.
        if (auto c = Engine::ColorFromHex(v->get<std::string>()); c && v->get<std::string>().starts_with('#'))
            return c;
    }
    Error(Join(path, key), "expected a colour such as \"#9fd3ff\", found " + Describe(*v));
    return std::nullopt;
}

std::optional<Engine::Vec3> FieldReader::Point(const Json& value, const std::string& path) {
    if (!value.is_array() || value.size() != 3) {
        Error(path, "expected a point [x, y, z] in metres, found " + Describe(value));
        return std::nullopt;
    }
    Engine::Vec3 p{0.0f};
    for (size_t i = 0; i < 3; ++i) {
        // The first bad coordinate ends the reading, so one point gives at most one error.
        if (!value[i].is_number() || !std::isfinite(value[i].get<double>())) {
            Error(Index(path, i), "expected a number (metres), found " + Describe(value[i]));
            return std::nullopt;
        }
        p[static_cast<int>(i)] = value[i].get<float>();
    }
    return p;
}

void FieldReader::KnownKeys(const Json& object, std::string_view path, std::initializer_list<std::string_view> allowed) {
    if (!object.is_object()) return;
    // Each unknown member gets its own error, so two misspelt fields show up in the same pass.
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed) known = known || it.key() == a;
        if (known) continue;
        std::string list;
        for (std::string_view a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
        Error(Join(path, it.key()), "unknown field (expected one of: " + list + ")");
    }
}

}  // namespace Game
