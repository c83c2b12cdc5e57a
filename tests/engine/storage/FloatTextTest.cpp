/*
 * Checks the text form of floating point numbers used in JSON: the fewest digits that read back as
 * the same value, ".0" kept on integral values, and null for NaN and infinity, which JSON cannot
 * express. A table fixes the exact layout, and a long run over scattered bit patterns then checks
 * reading back, JSON validity and shortness.
 */
#include "engine/storage/FloatText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Engine::DoubleToText;
using Engine::FloatToText;

TEST(FloatText, WritesShortestFormWithIntegralValuesKeepingPointZero) {
    struct Case {
        float value;
        const char* text;
    };
    // The table pins where the layout changes: 1e14 is written out but 1e15 takes an exponent, and
    // 0.00001 is written out but 1e-6 is not.
    const Case cases[] = {
        {0.5f, "0.5"},
        {1.0f, "1.0"},
        {0.0f, "0.0"},
        {-0.0f, "-0.0"},
        {0.1f, "0.1"},
        {-2.75f, "-2.75"},
        {100.0f, "100.0"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216.0"},
        {123456.79f, "123456.79"},
        {1e14f, "100000000000000.0"},
        {1e15f, "1e+15"},
        {0.00001f, "0.00001"},
        {0.000123f, "0.000123"},
        {1e-6f, "1e-06"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {-1.5e20f, "-1.5e+20"},
        {std::numeric_limits<float>::quiet_NaN(), "null"},
        {std::numeric_limits<float>::infinity(), "null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloatToText(c.value), c.text) << "bits " << std::bit_cast<std::uint32_t>(c.value);
}

TEST(FloatText, DoublesUseTheSameLayout) {
    EXPECT_EQ(DoubleToText(0.1), "0.1");
    EXPECT_EQ(DoubleToText(2.0), "2.0");
    EXPECT_EQ(DoubleToText(1e300), "1e+300");
    EXPECT_EQ(DoubleToText(0.1 + 0.2), "0.30000000000000004");
    EXPECT_EQ(DoubleToText(-std::numeric_limits<double>::infinity()), "null");
}

// Every finite float read back from its text is the same float, the text is a JSON number, and no
// text with one digit fewer would do.
TEST(FloatText, RoundTripsAndIsShortestAcrossTheWholeRange) {
    // The fixed seed repeats the same sequence on each run. The state wraps at 32 bits and is
    // taken as the float's raw bits, so both signs and very large and very small magnitudes turn
    // up.
    std::uint32_t state = 12345u;
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        state = state * 1664525u + 1013904223u;
        const float value = std::bit_cast<float>(state);
        if (!std::isfinite(value)) continue;
        ++checked;
        const std::string text = FloatToText(value);
        const float back = std::strtof(text.c_str(), nullptr);
        // Compares bits because -0.0 and 0.0 are equal as values.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value)) << text;

        const auto parsed = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(parsed.is_number()) << text;

        int digits = 0;
        for (char c : text.substr(0, text.find('e')))
            if (c >= '0' && c <= '9') ++digits;
        // Leading zeros ("0.000123") and the ".0" of integral values are not significant digits.
        std::size_t firstSignificant = text.find_first_of("123456789");
        if (firstSignificant != std::string::npos && text.find('e') == std::string::npos) {
            // Counts again for text without an exponent: "0.000123" is cut to "123" and gives 3,
            // while "100.0" loses its ".0" and then its zeros and gives 1.
            digits = 0;
            std::string mantissa = text.substr(firstSignificant);
            if (mantissa.ends_with(".0")) mantissa.resize(mantissa.size() - 2);
            while (mantissa.find('.') == std::string::npos && mantissa.ends_with('0')) mantissa.pop_back();
            for (char c : mantissa)
                if (c >= '0' && c <= '9') ++digits;
        }
        if (digits > 1) {
            char shorter[64];
            // The format prints one digit before the point and digits - 2 after it, one fewer in
            // total. For "0.33333334", with 8 digits, it gives 3.333333e-01, which reads back as a
            // different float.
            std::snprintf(shorter, sizeof shorter, "%.*e", digits - 2, static_cast<double>(value));
            ASSERT_NE(std::bit_cast<std::uint32_t>(std::strtof(shorter, nullptr)),
                      std::bit_cast<std::uint32_t>(value))
                << text << " is not the shortest: " << shorter << " also reads back";
        }
    }
    // About 1 in 256 bit patterns is NaN or infinity and gets skipped, so far more than 190000
    // should remain; the bound shows that the loop really tested something.
    EXPECT_GT(checked, 190000);
}

}  // namespace
