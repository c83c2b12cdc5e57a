/*
 * Checks the bonus section's arithmetic as plain function calls, with no world or scene: wall
 * numbers, money, level loss, colour positions, saved values and the podium choice. The tests
 * share no state, and most of them walk a table of inputs with their expected results. Only the
 * numbering carries something from one call to the next, the last number and the current step.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "game/bonus/BonusEnd.h"
#include "game/bonus/BonusNumbering.h"
#include "game/bonus/BonusSave.h"

namespace {

using namespace Game::BonusNumbering;

// NextWallNumber must change step through its argument, or the numbers would go on growing by 2.
// The expected rows fit a step that grows once number / step, in whole numbers, exceeds threshold:
// with 7 and 2, 16 / 2 = 8 turns the step into 4, so 20 follows 16.
std::vector<int> Sequence(int count, int threshold, int growth) {
    std::vector<int> out;
    int step = 2, number = 0;
    for (int i = 0; i < count; ++i) out.push_back(number = NextWallNumber(number, step, threshold, growth));
    return out;
}

TEST(BonusNumbering, BothVariantsNumberTheirWallsAsDesigned) {
    struct Case {
        const char* what;
        int threshold, growth;
        std::vector<int> expected;
    };
    const std::vector<Case> table = {
        {"default: the step doubles past 7 steps", 7, 2, {2, 4, 6, 8, 10, 12, 14, 16, 20, 24, 28, 32, 40, 48, 56, 64, 80, 96}},
        {"alternative: the step triples past 9 steps", 9, 3, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 26, 32, 38, 44, 50, 56, 62, 80}},
        {"alternative with factor 2", 9, 2, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 24, 28, 32, 36, 40, 48, 56, 64}},
    };
    for (const Case& c : table)
        EXPECT_EQ(Sequence(static_cast<int>(c.expected.size()), c.threshold, c.growth), c.expected) << c.what;
}

// The numbers roughly double every four walls, so the maximum is reached after little more than a
// hundred calls. The rest of the 2000 start from the maximum and must stay there.
TEST(BonusNumbering, NumbersSaturateInsteadOfWrapping) {
    int step = 2, number = 0, previous = 0;
    for (int i = 0; i < 2000; ++i) {
        number = NextWallNumber(number, step, 7, 2);
        ASSERT_GE(number, previous) << "wall " << i;
        previous = number;
    }
    EXPECT_EQ(number, std::numeric_limits<int32_t>::max());
}

TEST(BonusNumbering, MoneyPerWallRoundsHalfToEven) {
    struct Case {
        float income;
        int amount;
        int expected;
    };
    // The halves are exact in binary, so these are true ties: 12.5 goes down to 12, 17.5 up to 18.
    const std::vector<Case> table = {
        {1.0f, 10, 10}, {1.25f, 10, 12}, {1.75f, 10, 18}, {0.25f, 10, 2}, {0.75f, 10, 8}, {1.5f, 5, 8}, {2.5f, 1, 2}, {0.0f, 10, 0},
    };
    for (const Case& c : table) EXPECT_EQ(MoneyPerWall(c.income, c.amount), c.expected) << c.income << " x " << c.amount;
}

TEST(BonusNumbering, DecreasePerWallSharesTheLevelOverTheWallsBelowIt) {
    struct Case {
        int level, below, expected;
    };
    // The quotient is cut, not rounded: 100 / 16 gives 6. With no wall below the level the answer
    // is 1.
    const std::vector<Case> table = {{30, 11, 2}, {30, 0, 1}, {7, 3, 2}, {100, 16, 6}, {1, 1, 1}};
    for (const Case& c : table) EXPECT_EQ(DecreasePerWall(c.level, c.below), c.expected) << c.level << "/" << c.below;
}

TEST(BonusNumbering, AWallCountOfZeroOrLessGivesTheRampStartInsteadOfDividingByZero) {
    struct Case {
        int index, count;
        float wall, end;
    };
    // The wall position wraps at the count, so index 12 of 10 gives 0.2, while the end position
    // for the same pair runs on to 1.3.
    const std::vector<Case> table = {{0, 0, 0.0f, 1.0f}, {3, -2, 0.0f, 1.0f}, {3, 10, 0.3f, 0.4f}, {12, 10, 0.2f, 1.3f}, {0, 1, 0.0f, 0.0f}};
    for (const Case& c : table) {
        EXPECT_FLOAT_EQ(ColourPosition(c.index, c.count), c.wall) << c.index << "/" << c.count;
        EXPECT_FLOAT_EQ(EndColourPosition(c.index, c.count), c.end) << c.index << "/" << c.count;
    }
}

TEST(BonusNumbering, SavedValuesAreValidatedAndThePodiumIndexNeverGoesBelowZero) {
    EXPECT_EQ(Game::BonusSave::ValidCount(-5), 0);
    EXPECT_EQ(Game::BonusSave::ValidCount(7), 7);
    EXPECT_FLOAT_EQ(Game::BonusSave::ValidDistance(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    EXPECT_FLOAT_EQ(Game::BonusSave::ValidDistance(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(Game::BonusSave::ValidDistance(12.5f), 12.5f);
    struct Case {
        int completed, podiums, expected;
    };
    // A negative count is taken as 0, and 4 completed with 3 podiums wraps to index 1. An empty
    // podium list is the one case that answers -1.
    const std::vector<Case> table = {{0, 3, 0}, {1, 3, 1}, {4, 3, 1}, {-7, 3, 0}, {5, 0, -1}, {std::numeric_limits<int32_t>::max(), 3, 1}};
    for (const Case& c : table) EXPECT_EQ(Game::BonusEnd::PodiumIndex(c.completed, c.podiums), c.expected) << c.completed;
}

}  // namespace
