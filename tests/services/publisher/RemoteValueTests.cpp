/*
 * Checks how a stored value converts to text, float, 32-bit and 64-bit integers and bool, and how
 * it is described in words. The first test runs a table of values through the five getters, where
 * an empty optional means that the getter must give no answer. The second test compares the
 * descriptions with exact wording, so a change of phrase breaks it.
 */
#include "services/publisher/RemoteValue.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace {

using Services::RemoteValue;

// What each stored value answers to each getter (nothing: the getter falls back to its default).
struct ConversionCase {
    const char* name;
    // The rows fill these fields by position, so a new or moved field means changing every row.
    RemoteValue value;
    // Not optional, because even empty text or 1e300 has a text form; text comes back untouched,
    // so " 0.25 " keeps its spaces.
    std::string asString;
    std::optional<float> asFloat;
    // Filled only for whole numbers that fit: 3.0 gives 3, 2.5 gives nothing, and 5000000000 gives
    // nothing here but does answer as a 64-bit integer.
    std::optional<std::int32_t> asInt;
    std::optional<std::int64_t> asLong;
    // No number in the table counts as a boolean, while the text "True" does, despite its capital.
    std::optional<bool> asBool;
};

TEST(RemoteValue, EachValueAnswersTheGettersItHasAFormFor) {
    const ConversionCase cases[] = {
        {"json integer", RemoteValue(std::int64_t{7}), "7", 7.0f, 7, 7, std::nullopt},
        {"json negative integer", RemoteValue(std::int64_t{-3}), "-3", -3.0f, -3, -3, std::nullopt},
        {"json integer beyond int32", RemoteValue(std::int64_t{5'000'000'000}), "5000000000", 5e9f,
         std::nullopt, 5'000'000'000, std::nullopt},
        {"json fraction", RemoteValue(2.5), "2.5", 2.5f, std::nullopt, std::nullopt, std::nullopt},
        {"json integral float", RemoteValue(3.0), "3", 3.0f, 3, 3, std::nullopt},
        {"json number beyond float", RemoteValue(1e300), "1e+300", std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
        {"json true", RemoteValue(true), "true", std::nullopt, std::nullopt, std::nullopt, true},
        {"json false", RemoteValue(false), "false", std::nullopt, std::nullopt, std::nullopt, false},
        {"text integer", RemoteValue(std::string("12")), "12", 12.0f, 12, 12, std::nullopt},
        {"text fraction", RemoteValue(std::string(" 0.25 ")), " 0.25 ", 0.25f, std::nullopt, std::nullopt,
         std::nullopt},
        {"text boolean", RemoteValue(std::string("True")), "True", std::nullopt, std::nullopt, std::nullopt,
         true},
        {"text list", RemoteValue(std::string("1,2")), "1,2", std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
        {"text hexadecimal", RemoteValue(std::string("0x10")), "0x10", std::nullopt, std::nullopt,
         std::nullopt, std::nullopt},
        {"text nan", RemoteValue(std::string("nan")), "nan", std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
        {"empty text", RemoteValue(std::string()), "", std::nullopt, std::nullopt, std::nullopt,
         std::nullopt},
    };
    for (const auto& c : cases) {
        // Adds the row's name to any failure below, since all rows share the same lines.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Services::RemoteValueAsString(c.value), c.asString);
        // Compares floats exactly, which works because the expected values, such as 0.25 and 5e9,
        // have exact float forms.
        EXPECT_EQ(Services::RemoteValueAsFloat(c.value), c.asFloat);
        EXPECT_EQ(Services::RemoteValueAsInt(c.value), c.asInt);
        EXPECT_EQ(Services::RemoteValueAsLong(c.value), c.asLong);
        EXPECT_EQ(Services::RemoteValueAsBool(c.value), c.asBool);
    }
}

TEST(RemoteValue, DescriptionsNameTheKindOfValue) {
    // Only text is quoted, which tells the text "4" from the number 4.
    EXPECT_EQ(Services::DescribeRemoteValue(RemoteValue(std::string("abc"))), "the text \"abc\"");
    EXPECT_EQ(Services::DescribeRemoteValue(RemoteValue(2.5)), "the number 2.5");
    EXPECT_EQ(Services::DescribeRemoteValue(RemoteValue(std::int64_t{4})), "the number 4");
    EXPECT_EQ(Services::DescribeRemoteValue(RemoteValue(true)), "true");
}

}  // namespace
