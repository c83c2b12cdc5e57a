/*
 * Checks conversion between colours and hex text in both directions, and blending between colours.
 * ColorFromHex returns an empty optional for malformed text, while ColorToHex writes uppercase
 * digits without a hash and adds alpha only when asked. The round trip over byte values ties the
 * two functions together.
 */
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

namespace {

using namespace Engine;

TEST(Color, ParsesHexWithAndWithoutHash) {
    struct Case {
        const char* text;
        int r, g, b, a;
    };
    // Six digits imply full alpha; eight carry it at the end, so 80 in the third case reads as
    // 128.
    const Case cases[] = {
        {"#FF0000", 255, 0, 0, 255},     {"00ff00", 0, 255, 0, 255},     {"#0000FF80", 0, 0, 255, 128},
        {"#9fd3ff", 159, 211, 255, 255}, {"F4F1EA00", 244, 241, 234, 0}, {"#000000", 0, 0, 0, 255},
    };
    for (const auto& c : cases) {
        const auto color = ColorFromHex(c.text);
        ASSERT_TRUE(color.has_value()) << c.text;
        EXPECT_FLOAT_EQ(color->x, c.r / 255.0f) << c.text;
        EXPECT_FLOAT_EQ(color->y, c.g / 255.0f) << c.text;
        EXPECT_FLOAT_EQ(color->z, c.b / 255.0f) << c.text;
        EXPECT_FLOAT_EQ(color->w, c.a / 255.0f) << c.text;
    }
}

TEST(Color, RejectsBadHex) {
    // Besides wrong lengths and stray spaces, the list holds signs and a 0x prefix, which a
    // general number parser such as strtol would accept.
    const char* bad[] = {"",         "#",        "#12345",   "#1234567", "#123456789", "#GG0000",
                         " #FF0000", "#FF0000 ", "##FF0000", "FF00-0",   "+F0000",     "#FFF",
                         "0x00FF00", "#FF 000",  "red",      "#ff00zz"};
    for (const char* text : bad) EXPECT_FALSE(ColorFromHex(text).has_value()) << '"' << text << '"';
}

TEST(Color, PrintsUppercaseHex) {
    EXPECT_EQ(ColorToHex(Colors::Red), "FF0000");
    EXPECT_EQ(ColorToHex(Colors::White), "FFFFFF");
    EXPECT_EQ(ColorToHex(Colors::Black, true), "000000FF");
    EXPECT_EQ(ColorToHex(Colors::Clear, true), "00000000");
    // 0.5 * 255 = 127.5 rounds half to even.
    EXPECT_EQ(ColorToHex(Colors::Gray), "808080");
    // Out of range channels clamp; NaN counts as 0.
    EXPECT_EQ(ColorToHex(Color(2.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f)), "FF0000");
    EXPECT_EQ(ColorToHex(Color(0.0f, 0.0f, 1.0f, 0.5f), true), "0000FF80");
}

TEST(Color, EveryByteRoundTrips) {
    for (int v = 0; v < 256; ++v) {
        char hex[16];
        // 7 and 13 are odd, so multiplying by them modulo 256 still visits each byte value once,
        // and all four channels see the full 0 to 255 range.
        std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", v, 255 - v, (v * 7) & 255, (v * 13) & 255);
        const auto color = ColorFromHex(hex);
        ASSERT_TRUE(color.has_value()) << hex;
        EXPECT_EQ(ColorToHex(*color, true), hex);
        EXPECT_EQ(ColorToHex(*color), std::string(hex, 6));
    }
}

TEST(Color, LerpBlendsAllChannels) {
    const Color mid = Lerp(Colors::Black, Colors::White, 0.5f);
    EXPECT_EQ(mid, Color(0.5f, 0.5f, 0.5f, 1.0f));
    // The factor clamps to 1, so 2 gives the end colour itself, alpha included.
    EXPECT_EQ(Lerp(Colors::Red, Colors::Clear, 2.0f), Colors::Clear);
    EXPECT_EQ(Lerp(Colors::Red, Colors::Blue, 0.25f), Color(0.75f, 0.0f, 0.25f, 1.0f));
}

}  // namespace
