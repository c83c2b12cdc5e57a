/*
 * Converts between UTF-8 bytes and 32-bit code points in both directions. The whole-string
 * functions are loops over the single-character ones: DecodeUtf8 keeps passing its index to
 * DecodeUtf8At until the bytes run out, and EncodeUtf8 hands each code point to AppendUtf8.
 */
#include "engine/text/Utf8.h"

namespace Engine {

namespace {
bool IsContinuation(unsigned char c) {
    return (c & 0xC0u) == 0x80u;
}
}  // namespace

// The caller must pass an index below text.size(), since the lead byte is read unchecked. At least
// that byte is consumed, so a decoding loop cannot stall.
char32_t DecodeUtf8At(std::string_view text, size_t& index) {
    const auto lead = static_cast<unsigned char>(text[index]);
    ++index;
    if (lead < 0x80u) return lead;

    int length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2u && lead <= 0xDFu) {
        length = 2;
        // The lead's low bits start the value and each continuation byte adds six: E2 82 AC gives
        // 2, then 130, then 8364 (U+20AC).
        cp = lead & 0x1Fu;
        minimum = 0x80;
    } else if (lead >= 0xE0u && lead <= 0xEFu) {
        length = 3;
        cp = lead & 0x0Fu;
        minimum = 0x800;
    } else if (lead >= 0xF0u && lead <= 0xF4u) {
        length = 4;
        cp = lead & 0x07u;
        minimum = 0x10000;
    } else {
        return ReplacementCharacter;  // continuation byte, C0/C1 overlong leads, F5..FF
    }
    for (int i = 1; i < length; ++i) {
        if (index >= text.size() || !IsContinuation(static_cast<unsigned char>(text[index])))
            return ReplacementCharacter;  // truncated: the next byte starts afresh
        cp = (cp << 6) | (static_cast<unsigned char>(text[index]) & 0x3Fu);
        ++index;
    }
    // F4 90 80 80 has a permitted lead and good continuation bytes yet yields 0x110000, so ranges
    // are checked on the finished value.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return ReplacementCharacter;
    return cp;
}

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    // Each code point uses at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) out.push_back(DecodeUtf8At(text, i));
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = ReplacementCharacter;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string EncodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) AppendUtf8(out, c);
    return out;
}

}  // namespace Engine
