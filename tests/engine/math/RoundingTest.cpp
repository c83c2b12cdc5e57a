/*
 * Checks the conversions from float and double to int32_t through tables of inputs and expected
 * results. Values outside the range clamp to the nearest limit, infinities included, and NaN
 * becomes 0. The tables store doubles, which the tests narrow to float to reach the float
 * overloads.
 */
#include "engine/math/Rounding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using Engine::CeilToInt;
using Engine::FloorToInt;
using Engine::RoundToInt;
using Engine::TruncToInt;

constexpr int32_t Max = std::numeric_limits<int32_t>::max();
constexpr int32_t Min = std::numeric_limits<int32_t>::min();
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

struct RoundCase {
    double value;
    int32_t expected;
};

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The same rule holds at the limits,
// where 2147483646.5 gives 2147483646, while 2147483647.5 would reach 2^31 and so clamps to Max.
TEST(Rounding, RoundToIntIsHalfToEven) {
    const RoundCase cases[] = {
        {0.0, 0},
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {4.5, 4},
        {-0.5, 0},
        {-1.5, -2},
        {-2.5, -2},
        {-3.5, -4},
        {2.4, 2},
        {2.6, 3},
        {-2.4, -2},
        {-2.6, -3},
        {0.49999997, 0},
        {1e10, Max},
        {-1e10, Min},
        {2147483646.5, 2147483646},
        {2147483647.0, Max},
        {2147483647.5, Max},
        {-2147483648.0, Min},
        {-2147483647.5, -2147483648},
        {-2147483648.5, Min},
        {-2147483649.0, Min},
        {NaN, 0},
        {Inf, Max},
        {-Inf, Min},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundToInt(c.value), c.expected) << "double " << c.value;
    }
}

// Between 2^22 and 2^23 floats are 0.5 apart, so 4194304.5 and 4194305.5 are exact and still test
// real ties.
TEST(Rounding, RoundToIntFloatMatchesForRepresentableValues) {
    const RoundCase cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-2.5, -2},
        {-3.5, -4},
        {4194304.5, 4194304},
        {4194305.5, 4194306},
        {-4194305.5, -4194306},
        {1e20, Max},
        {-1e20, Min},
        // 2^31 is the first float above the int32 range; 2^31 - 128 is the last one inside.
        {2147483648.0, Max},
        {2147483520.0, 2147483520},
        {NaN, 0},
        {Inf, Max},
        {-Inf, Min},
    };
    for (const auto& c : cases) {
        const float f = static_cast<float>(c.value);
        EXPECT_EQ(RoundToInt(f), c.expected) << "float " << f;
    }
    // The classic floor(x + 0.5) mistake rounds the float just below one half up.
    EXPECT_EQ(RoundToInt(std::nextafter(0.5f, 0.0f)), 0);
}

struct DirectedCase {
    double value;
    int32_t floor, ceil, trunc;
};

// Truncation matches floor above zero and ceil below it. Near the limits the three differ by
// direction: -2147483647.5 floors to Min, but its ceil and trunc are -2147483647.
TEST(Rounding, FloorCeilTruncSaturate) {
    const DirectedCase cases[] = {
        {0.0, 0, 0, 0},
        {2.7, 2, 3, 2},
        {-2.7, -3, -2, -2},
        {-0.5, -1, 0, 0},
        {5.0, 5, 5, 5},
        {2147483646.5, 2147483646, Max, 2147483646},
        {-2147483647.5, Min, -2147483647, -2147483647},
        {-2147483648.5, Min, Min, Min},
        {3e9, Max, Max, Max},
        {-3e9, Min, Min, Min},
        {NaN, 0, 0, 0},
        {Inf, Max, Max, Max},
        {-Inf, Min, Min, Min},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloorToInt(c.value), c.floor) << c.value;
        EXPECT_EQ(CeilToInt(c.value), c.ceil) << c.value;
        EXPECT_EQ(TruncToInt(c.value), c.trunc) << c.value;
        // Only values that survive narrowing unchanged keep their expected results. As a float,
        // 2147483646.5 becomes 2^31, whose floor clamps to Max instead of giving 2147483646. NaN
        // needs its own test because it never equals itself.
        if (static_cast<double>(static_cast<float>(c.value)) == c.value || std::isnan(c.value)) {
            const float f = static_cast<float>(c.value);
            EXPECT_EQ(FloorToInt(f), c.floor) << "float " << f;
            EXPECT_EQ(CeilToInt(f), c.ceil) << "float " << f;
            EXPECT_EQ(TruncToInt(f), c.trunc) << "float " << f;
        }
    }
}

}  // namespace
