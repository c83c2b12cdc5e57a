/*
 * Builds JSON text by appending to one string, placing commas and quotes as the calls arrive.
 * `hasElement` is a stack with one flag per open container, telling whether a comma is due, and
 * `afterKey` marks that the next value belongs to a key just written. Each value call goes through
 * BeforeValue first. The caller must pair Begin and End calls and give a value after each key, as
 * neither is checked.
 */
#include "engine/storage/JsonWriter.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/storage/FloatText.h"

namespace Engine {

// In {"a":1,"b":2}, Key writes both the comma and the colon, so the value after it only clears
// `afterKey`. In [1,2], the first value finds the flag false and sets it, and the second writes
// the comma. At the top level the stack is empty and no comma is written.
void JsonWriter::BeforeValue() {
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (hasElement.empty()) return;
    if (hasElement.back()) text += ',';
    hasElement.back() = true;
}

void JsonWriter::AppendQuoted(std::string_view value) {
    const bool ascii =
        std::all_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        // nlohmann's serializer does the escaping and, with `replace`, mends invalid UTF-8.
        text +=
            nlohmann::json(std::string(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    // Plain ASCII (every key and nearly every value) is escaped here as that serializer does, straight
    // into the text: short escapes where JSON has them, \u00xx for the other control characters.
    static constexpr char Hex[] = "0123456789abcdef";
    text += '"';
    for (char c : value) {
        switch (c) {
            case '"':
                text += "\\\"";
                break;
            case '\\':
                text += "\\\\";
                break;
            case '\b':
                text += "\\b";
                break;
            case '\f':
                text += "\\f";
                break;
            case '\n':
                text += "\\n";
                break;
            case '\r':
                text += "\\r";
                break;
            case '\t':
                text += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    const char escape[] = {'\\', 'u', '0', '0', Hex[(c >> 4) & 0xF], Hex[c & 0xF]};
                    text.append(escape, sizeof escape);
                } else {
                    text += c;
                }
        }
    }
    text += '"';
}

void JsonWriter::BeginObject() {
    BeforeValue();
    text += '{';
    // The container was already counted in its parent by BeforeValue, so this new flag covers only
    // its own contents.
    hasElement.push_back(false);
}

void JsonWriter::EndObject() {
    text += '}';
    // Popping brings back the parent's flag, which is already true, so in [[1],2] the 2 gets its
    // comma.
    if (!hasElement.empty()) hasElement.pop_back();
}

void JsonWriter::Key(std::string_view key) {
    if (!hasElement.empty()) {
        if (hasElement.back()) text += ',';
        hasElement.back() = true;
    }
    AppendQuoted(key);
    text += ':';
    // Without this, BeforeValue would see the flag set above and put a comma between the colon and
    // the value.
    afterKey = true;
}

void JsonWriter::BeginArray() {
    BeforeValue();
    text += '[';
    hasElement.push_back(false);
}

void JsonWriter::EndArray() {
    text += ']';
    if (!hasElement.empty()) hasElement.pop_back();
}

void JsonWriter::Null() {
    BeforeValue();
    text += "null";
}

void JsonWriter::Bool(bool value) {
    BeforeValue();
    text += value ? "true" : "false";
}

void JsonWriter::Int(std::int64_t value) {
    BeforeValue();
    text += std::to_string(value);
}

void JsonWriter::UInt(std::uint64_t value) {
    BeforeValue();
    text += std::to_string(value);
}

void JsonWriter::Float(float value) {
    BeforeValue();
    text += FloatToText(value);
}

void JsonWriter::Double(double value) {
    BeforeValue();
    text += DoubleToText(value);
}

void JsonWriter::String(std::string_view value) {
    BeforeValue();
    AppendQuoted(value);
}

}  // namespace Engine
