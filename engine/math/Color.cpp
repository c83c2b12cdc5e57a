/*
 * Converts colours between float channels and hex text, two digits per channel in r, g, b, a
 * order. Parsing and formatting both pass through a byte per channel, so a parsed colour formats
 * back to the same digits.
 */
#include "engine/math/Color.h"

#include "engine/math/Rounding.h"

namespace Engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> ColorFromHex(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i < text.size(); i += 2) {
        const int hi = HexDigit(text[i]);
        const int lo = HexDigit(text[i + 1]);
        // HexDigit gives -1 for a non-hex character, so both digits are checked before they are
        // combined.
        if (hi < 0 || lo < 0) return std::nullopt;
        // "80" becomes 8 * 16 + 0 = 128, stored as about 0.502.
        channels[i / 2] = ChannelFromByte(static_cast<uint8_t>(hi * 16 + lo));
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

uint8_t ChannelToByte(float channel) {
    // Clamp01 lets NaN through, because both of its comparisons are false.
    if (std::isnan(channel)) return 0;
    return static_cast<uint8_t>(Clamp(RoundToInt(Clamp01(channel) * 255.0f), 0, 255));
}

std::string ColorToHex(const Color& color, bool alpha) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    const int count = alpha ? 4 : 3;
    out.reserve(static_cast<size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        const uint8_t byte = ChannelToByte(color[i]);
        out.push_back(digits[byte >> 4]);
        out.push_back(digits[byte & 0x0F]);
    }
    return out;
}

}  // namespace Engine
