#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

// Writes compact JSON text ({"a":1,"b":[1,2]}) in the order the calls come, which is how records
// keep their declaration order on disk. Floats use FloatToText. Strings that are not valid UTF-8
// get U+FFFD in place of the bad bytes rather than producing a file no reader accepts.
class JsonWriter {
public:
    JsonWriter() = default;
    // Writes into `buffer`'s storage, emptied first: whoever writes often hands the text it took
    // last time back, and the writer grows nothing it already had.
    explicit JsonWriter(std::string buffer) : text(std::move(buffer)) { text.clear(); }
    // Empties the text and the nesting for a new document, keeping the room of both.
    void Reset() {
        text.clear();
        hasElement.clear();
        afterKey = false;
    }

    void BeginObject();
    void EndObject();
    void Key(std::string_view key);
    void BeginArray();
    void EndArray();

    void Null();
    void Bool(bool value);
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    void Float(float value);
    void Double(double value);
    void String(std::string_view value);

    const std::string& Text() const { return text; }
    std::string Take() { return std::move(text); }

private:
    void BeforeValue();
    void AppendQuoted(std::string_view value);

    std::string text;
    std::vector<bool> hasElement;  // one entry per open object or array
    bool afterKey = false;
};

}  // namespace Engine
