/*
 * Checks 32-bit integer arithmetic that clamps to Int32Min or Int32Max where the true result does
 * not fit. The static_asserts stop the build if a result is wrong or cannot be computed at compile
 * time; the tests then run tables of edge cases.
 */
#include "engine/math/Saturating.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using namespace Engine;

// Usable at compile time, as the economy's constant tables need.
static_assert(SatAdd(Int32Max, 1) == Int32Max);
static_assert(SatSub(Int32Min, 1) == Int32Min);
// The true product is 2^32, whose low 32 bits are all zero, so wrapping would give 0.
static_assert(SatMul(65536, 65536) == Int32Max);
// Negating Int32Min gives 2^31, one more than Int32Max can hold.
static_assert(SatNeg(Int32Min) == Int32Max);

struct BinaryCase {
    int32_t a, b;
    int32_t add, sub, mul;
};

// Int32Min with -1 shows each outcome: the sum clamps at the bottom, the difference fits as
// Int32Min + 1, and the product, 2^31, clamps at the top.
TEST(Saturating, ClampsAtTheLimits) {
    const BinaryCase cases[] = {
        {0, 0, 0, 0, 0},
        {2, 3, 5, -1, 6},
        {-7, 4, -3, -11, -28},
        {Int32Max, 1, Int32Max, Int32Max - 1, Int32Max},
        {Int32Max, Int32Max, Int32Max, 0, Int32Max},
        {Int32Max, -1, Int32Max - 1, Int32Max, -Int32Max},
        {Int32Min, -1, Int32Min, Int32Min + 1, Int32Max},
        {Int32Min, 1, Int32Min + 1, Int32Min, Int32Min},
        {Int32Min, Int32Min, Int32Min, 0, Int32Max},
        {Int32Min, Int32Max, -1, Int32Min, Int32Min},
        {Int32Max, Int32Min, -1, Int32Max, Int32Min},
        {0, Int32Min, Int32Min, Int32Max, 0},
        {46341, 46341, 92682, 0, Int32Max},    // 46341^2 is just above 2^31 - 1
        {46340, 46340, 92680, 0, 2147395600},  // and 46340^2 just below
        {-46341, 46341, 0, -92682, Int32Min},
        {1000000, 3000, 1003000, 997000, Int32Max},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SatAdd(c.a, c.b), c.add) << c.a << " + " << c.b;
        EXPECT_EQ(SatSub(c.a, c.b), c.sub) << c.a << " - " << c.b;
        EXPECT_EQ(SatMul(c.a, c.b), c.mul) << c.a << " * " << c.b;
        EXPECT_EQ(SatMul(c.b, c.a), c.mul) << c.b << " * " << c.a;
    }
}

TEST(Saturating, NegateAndAbs) {
    EXPECT_EQ(SatNeg(5), -5);
    EXPECT_EQ(SatNeg(-5), 5);
    EXPECT_EQ(SatNeg(0), 0);
    EXPECT_EQ(SatNeg(Int32Max), Int32Min + 1);
    EXPECT_EQ(SatNeg(Int32Min), Int32Max);
    EXPECT_EQ(SatAbs(Int32Min), Int32Max);
    EXPECT_EQ(SatAbs(-12), 12);
    // The low 32 bits of 2^40 are zero, so a plain narrowing would lose the value and its sign.
    EXPECT_EQ(SatFromInt64(int64_t{1} << 40), Int32Max);
    EXPECT_EQ(SatFromInt64(-(int64_t{1} << 40)), Int32Min);
}

}  // namespace
