/*
 * Pins down which texts count as a number or a boolean in a remote setting: surrounding blanks are
 * dropped, the whole remainder must fit the format, and anything else gives an empty optional, not
 * a partial result. The larger tests run a table of texts through one parser, and SCOPED_TRACE
 * adds the quoted text to a failure so the case can be found. One test changes process-wide locale
 * state and puts it back before it ends.
 */
#include "services/publisher/RemoteValueParsing.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <optional>
#include <string>
#include <string_view>

namespace {

using Services::ParseRemoteBool;
using Services::ParseRemoteFloat;
using Services::ParseRemoteInt;
using Services::ParseRemoteLong;

struct FloatCase {
    std::string_view text;
    std::optional<float> expected;
};

TEST(RemoteValueParsing, FloatsInTheInvariantFormat) {
    // Too small and too large are treated differently: 1e-50 is below the smallest float and reads
    // as 0, while 1e50 is refused in the next test. 3.4028234e38 is the largest finite float.
    const FloatCase cases[] = {
        {"1", 1.0f},           {"2.5", 2.5f},    {"-2.5", -2.5f}, {"+2.5", 2.5f},
        {"0.1", 0.1f},         {".5", 0.5f},     {"5.", 5.0f},    {"1e3", 1000.0f},
        {"2.5E-2", 0.025f},    {"1e+2", 100.0f}, {"007", 7.0f},   {" 3 ", 3.0f},
        {"\t4.25\r\n", 4.25f}, {"-0", -0.0f},    {"1e-50", 0.0f}, {"3.4028234e38", 3.4028234e38f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + std::string(c.text) + "\"");
        const std::optional<float> parsed = ParseRemoteFloat(c.text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(*parsed, *c.expected);
        // Since -0 and 0 compare equal, the sign needs a check of its own.
        EXPECT_EQ(std::signbit(*parsed), std::signbit(*c.expected));
    }
}

TEST(RemoteValueParsing, FloatsRefuseWhatTheFormatDoesNotAllow) {
    // The strtod function would take the hexadecimal, inf and nan forms listed here. 1e50 and
    // -1e39 fit a double but pass the float limit of about 3.4e38; 1e400 passes the double limit
    // as well. The no-break space and its digit are two adjacent literals forming one entry:
    // written together, the 1 would be read as part of the \xA0 escape.
    const std::string_view rejected[] = {
        "",
        " ",
        ".",
        "-",
        "+",
        "e3",
        "1e",
        "1e+",
        "1.5.2",
        "1,5",
        "1 000",
        "1_000",
        "0x10",
        "0x1p3",
        "0X1A",
        "inf",
        "-inf",
        "Infinity",
        "INF",
        "nan",
        "NaN",
        "-nan",
        "1e50",
        "-1e39",
        "1e400",
        "+-1",
        "-+1",
        "--1",
        "1f",
        "1.0f",
        "abc",
        "1 2",
        "\xC2\xA0"
        "1",         // a no-break space is not one of the allowed blanks
        "\xD9\xA3",  // an Arabic-Indic digit three
    };
    for (const std::string_view text : rejected) {
        SCOPED_TRACE(std::string("\"") + std::string(text) + "\"");
        EXPECT_FALSE(ParseRemoteFloat(text).has_value());
    }
}

TEST(RemoteValueParsing, DoublesKeepTheirPrecision) {
    EXPECT_EQ(Services::ParseRemoteDouble("0.1"), 0.1);
    EXPECT_EQ(Services::ParseRemoteDouble("1e300"), 1e300);
    EXPECT_FALSE(Services::ParseRemoteDouble("1e400").has_value());
}

// The process locale must not change what a remote number means: a German locale would read
// "1,5" as one and a half through strtod. C++'s global locale gets a comma decimal point here
// always; the C locale too when the machine has such a locale installed.
TEST(RemoteValueParsing, NumbersDoNotFollowTheProcessLocale) {
    struct CommaDecimal : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        // The escape is the character with value 3, meaning groups of three digits, so "1.000"
        // would read as one thousand under this facet.
        std::string do_grouping() const override { return "\3"; }
    };
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Copied into a string because later setlocale calls may overwrite the returned buffer.
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"})
        if (std::setlocale(LC_NUMERIC, name)) break;

    // These are EXPECT and not ASSERT checks, so a failure still reaches the two lines that
    // restore the locales.
    EXPECT_EQ(ParseRemoteFloat("1.5"), 1.5f);
    EXPECT_FALSE(ParseRemoteFloat("1,5").has_value());
    EXPECT_EQ(ParseRemoteInt("1000"), 1000);
    EXPECT_FALSE(ParseRemoteInt("1.000").has_value());

    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previous);
}

struct IntCase {
    std::string_view text;
    std::optional<std::int64_t> expected;
};

TEST(RemoteValueParsing, IntegersAreDecimalDigitsWithinRange) {
    // The 32-bit limits pass and one step beyond each is refused. 3.0 and 1e3 are refused though
    // their values are whole, and 0007 is decimal 7, not octal.
    const IntCase cases[] = {
        {"0", 0},
        {"42", 42},
        {"-42", -42},
        {"+42", 42},
        {" 17\t", 17},
        {"0007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483648LL},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"3.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"1,000", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"+", std::nullopt},
        {"+-1", std::nullopt},
        {"1 2", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + std::string(c.text) + "\"");
        const auto parsed = ParseRemoteInt(c.text);
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (parsed) {
            EXPECT_EQ(*parsed, *c.expected);
        }
    }
}

TEST(RemoteValueParsing, LongsReachSixtyFourBits) {
    EXPECT_EQ(ParseRemoteLong("2147483648"), 2147483648LL);
    EXPECT_EQ(ParseRemoteLong("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    // The minimum comes from numeric_limits because the digits 9223372036854775808 do not fit a
    // signed 64-bit literal before the minus is applied.
    EXPECT_EQ(ParseRemoteLong("-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(ParseRemoteLong("9223372036854775808").has_value());
    EXPECT_FALSE(ParseRemoteLong("1.5").has_value());
    EXPECT_EQ(ParseRemoteLong(" -12 "), -12);
}

TEST(RemoteValueParsing, BooleansAreTrueOrFalseInAnyCase) {
    // Numeric and yes-style spellings are refused, as is truex, which merely starts with a valid
    // word.
    const std::pair<std::string_view, std::optional<bool>> cases[] = {
        {"true", true},     {"True", true},          {"TRUE", true},      {" false ", false},
        {"False", false},   {"1", std::nullopt},     {"0", std::nullopt}, {"yes", std::nullopt},
        {"", std::nullopt}, {"truex", std::nullopt}, {"t", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(std::string("\"") + std::string(text) + "\"");
        EXPECT_EQ(ParseRemoteBool(text), expected);
    }
}

TEST(RemoteValueParsing, BlankMeansOnlyWhiteSpace) {
    EXPECT_TRUE(Services::IsBlank(""));
    EXPECT_TRUE(Services::IsBlank(" \t\r\n\v\f"));
    EXPECT_FALSE(Services::IsBlank(" x "));
    // Only the ends are trimmed; the blank between a and b stays.
    EXPECT_EQ(Services::TrimWhiteSpace("  a b \n"), "a b");
}

}  // namespace
