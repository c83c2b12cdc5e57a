#include "engine/storage/JsonWriter.h"

#include <nlohmann/json.hpp>

#include "engine/storage/FloatText.h"

namespace Engine {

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
    // nlohmann's serializer does the escaping and, with `replace`, mends invalid UTF-8.
    text += nlohmann::json(std::string(value)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonWriter::BeginObject() {
    BeforeValue();
    text += '{';
    hasElement.push_back(false);
}

void JsonWriter::EndObject() {
    text += '}';
    if (!hasElement.empty()) hasElement.pop_back();
}

void JsonWriter::Key(std::string_view key) {
    if (!hasElement.empty()) {
        if (hasElement.back()) text += ',';
        hasElement.back() = true;
    }
    AppendQuoted(key);
    text += ':';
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
