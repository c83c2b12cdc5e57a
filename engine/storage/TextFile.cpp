/*
 * Reads and writes text with an optional byte-order mark, and checks bytes for valid UTF-8.
 * ReadText takes the mark off and reports it in hadBom, so a caller can pass that flag back to
 * WriteText and keep the file's form. Validation is separate: neither reading nor writing calls
 * it.
 */
#include "engine/storage/TextFile.h"

#include <exception>
#include <string>
#include <utility>

namespace Engine {

// The result is a view into the caller's bytes, so it must not outlive them.
std::string_view StripUtf8Bom(std::string_view text, bool* hadBom) {
    const bool has = text.starts_with(Utf8Bom);
    if (hadBom) *hadBom = has;
    return has ? text.substr(Utf8Bom.size()) : text;
}

std::optional<TextContent> ReadText(const std::filesystem::path& path, std::string* error,
                                    std::size_t maxBytes) {
    std::optional<std::string> bytes = ReadFile(path, error, maxBytes);
    if (!bytes) return std::nullopt;
    TextContent content;
    content.hadBom = bytes->starts_with(Utf8Bom);
    if (content.hadBom) bytes->erase(0, Utf8Bom.size());
    content.text = std::move(*bytes);
    return content;
}

WriteResult WriteText(const std::filesystem::path& path, std::string_view text, bool withBom) {
    // With withBom false, a mark already in the text is not taken off; the text is written as
    // given.
    if (!withBom || text.starts_with(Utf8Bom)) return WriteFileAtomic(path, text);
    try {
        // Kept from write to write, as saves during play come again and again; taken out while in
        // use, so a write from inside a write has its own.
        static thread_local std::string kept;
        std::string bytes = std::move(kept);
        // Drops the previous text but keeps its capacity for reuse. An exception further down
        // loses the buffer, and the next write starts with a fresh one.
        bytes.clear();
        bytes.reserve(Utf8Bom.size() + text.size());
        bytes.append(Utf8Bom);
        bytes.append(text);
        WriteResult result = WriteFileAtomic(path, bytes);
        kept = std::move(bytes);
        return result;
    } catch (const std::exception& e) {
        return WriteResult::Failure("cannot write " + path.string() + ": " + e.what());
    }
}

bool IsValidUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
        // C0 and C1 could only begin overlong forms, so they fall to the final else, along with
        // stray continuation bytes and F5 and up.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead == 0xE0) {
            length = 3, low = 0xA0;  // below is overlong
        } else if (lead >= 0xE1 && lead <= 0xEC) {
            length = 3;
        } else if (lead == 0xED) {
            length = 3, high = 0x9F;  // above are surrogates
        } else if (lead >= 0xEE && lead <= 0xEF) {
            length = 3;
        } else if (lead == 0xF0) {
            length = 4, low = 0x90;  // below is overlong
        } else if (lead >= 0xF1 && lead <= 0xF3) {
            length = 4;
        } else if (lead == 0xF4) {
            length = 4, high = 0x8F;  // above is past U+10FFFF
        } else {
            return false;
        }
        // Must come before p[1] is read. E2 82 AC has length 3 and passes, both later bytes lying
        // in 80 to BF; with AC cut off, 2 < 3 fails here.
        if (end - p < length) return false;
        if (p[1] < low || p[1] > high) return false;
        for (int i = 2; i < length; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF) return false;
        p += length;
    }
    return true;
}

}  // namespace Engine
