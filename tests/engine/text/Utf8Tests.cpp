/*
 * Checks UTF-8 decoding against a table of byte strings, and encoding by feeding its output back
 * through the decoder. Each table row becomes its own test, run by one parameterized body that
 * compares whole code point strings. The malformed rows fix how many replacement characters an
 * error costs and that valid text next to it survives.
 */
#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

namespace {

using Engine::DecodeUtf8;
constexpr char32_t R = Engine::ReplacementCharacter;

struct DecodeCase {
    const char* name;
    // Built from a plain literal, so the bytes stop at the first NUL.
    std::string bytes;
    std::u32string expected;
};

class Utf8Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decode, DecodesToExpectedCodePoints) {
    const auto& c = GetParam();
    EXPECT_EQ(DecodeUtf8(c.bytes), c.expected) << c.name;
}

// C0 AF gives two replacements, one per byte, while E0 80 AF gives one for all three. A hex escape
// swallows every hex digit after it, so the character following one must be something like Z or !.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    ::testing::Values(DecodeCase{"ascii", "Tap", U"Tap"}, DecodeCase{"two byte", "\xC3\xA9", U"\u00E9"},
                      DecodeCase{"three byte", "\xE2\x82\xAC", U"\u20AC"},
                      DecodeCase{"four byte", "\xF0\x9F\x98\x80", U"\U0001F600"},
                      DecodeCase{"stray continuation", "a\x80z", std::u32string{U'a', R, U'z'}},
                      DecodeCase{"truncated at end", "a\xC3", std::u32string{U'a', R}},
                      DecodeCase{"truncated before ascii keeps the ascii", "\xE2\x82Z",
                                 std::u32string{R, U'Z'}},
                      DecodeCase{"overlong lead", "\xC0\xAF", std::u32string{R, R}},
                      DecodeCase{"overlong three byte", "\xE0\x80\xAF", std::u32string{R}},
                      DecodeCase{"surrogate", "\xED\xA0\x80", std::u32string{R}},
                      DecodeCase{"beyond U+10FFFF", "\xF4\x90\x80\x80", std::u32string{R}},
                      DecodeCase{"invalid lead F5", "\xF5!", std::u32string{R, U'!'}},
                      DecodeCase{"FF byte", "x\xFFy", std::u32string{U'x', R, U'y'}}),
    [](const auto& param) {
        // Test names may hold only letters, digits and underscores, so "beyond U+10FFFF" becomes
        // "beyond_U_10FFFF". Names must still differ after this.
        std::string n = param.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(Utf8, EncodeRoundTripsValidText) {
    const std::u32string text = U"Level \u00E9t\u00E9 \u20AC5 \U0001F600";
    EXPECT_EQ(DecodeUtf8(Engine::EncodeUtf8(text)), text);
}

TEST(Utf8, EncodeReplacesUnencodableValues) {
    const std::u32string bad{static_cast<char32_t>(0xD800), static_cast<char32_t>(0x110000)};
    EXPECT_EQ(DecodeUtf8(Engine::EncodeUtf8(bad)), (std::u32string{R, R}));
}

}  // namespace
