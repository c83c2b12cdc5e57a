/*
 * Checks the money arithmetic of a score component and the notifications of the static upgrade
 * values. The fixture puts a new ScoreManager into a new world for each test, so balance and level
 * money start afresh. UpgradeValues is process-wide state, so its test begins with a Reset to shed
 * whatever ran earlier.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/World.h"
#include "game/economy/ScoreManager.h"
#include "game/economy/UpgradeValues.h"

using namespace Game;

namespace {

class ScoreManagerTest : public ::testing::Test {
protected:
    void SetUp() override { score = world.CreateObject("Score")->AddComponent<ScoreManager>(); }
    Engine::World world;
    ScoreManager* score = nullptr;
};

TEST_F(ScoreManagerTest, DecreaseKeepsLevelMoneyAtZeroButNotTheBalance) {
    score->SetScore(100);
    score->IncreaseScore(10);
    // Setting the balance from 110 back to 100 must leave level money at the 10 just earned.
    score->SetScore(100);
    EXPECT_EQ(score->LevelScore(), 10);
    // Level money would fall to 10 - 30 = -20 and stops at 0, while the balance takes the full 30.
    score->DecreaseScore(30);
    EXPECT_EQ(score->GameScore(), 70);
    EXPECT_EQ(score->LevelScore(), 0);
    score->DecreaseScore(100);
    EXPECT_EQ(score->GameScore(), -30) << "callers check affordability; the balance is not clamped";
}

TEST_F(ScoreManagerTest, EventsComeBeforeCallbackListsAndSeeTheNewBalance) {
    std::vector<std::string> seen;
    score->OnScoreIncreased.Connect(
        [&](ScoreManager& s) { seen.push_back("event " + std::to_string(s.GameScore())); });
    score->OnScoreIncreasedAction.Connect(
        [&] { seen.push_back("action " + std::to_string(score->GameScore())); });
    score->OnScoreDecreased.Connect([&](ScoreManager&) { seen.push_back("down"); });
    score->OnScoreDecreasedAction.Connect([&] { seen.push_back("down action"); });
    score->IncreaseScore(25);
    score->DecreaseScore(5);
    // SetScore and ResetLevelScore run with the handlers connected, yet add no entry to the
    // expected list.
    score->SetScore(3);
    score->ResetLevelScore();
    EXPECT_EQ(seen, (std::vector<std::string>{"event 25", "action 25", "down", "down action"}));
    EXPECT_EQ(score->LevelScore(), 0);
}

TEST_F(ScoreManagerTest, MoneySaturatesInsteadOfWrapping) {
    constexpr int32_t max = std::numeric_limits<int32_t>::max();
    constexpr int32_t min = std::numeric_limits<int32_t>::min();
    score->SetScore(max - 5);
    // The sum passes the int32 maximum by 95, so the balance stops there; level money is counted
    // apart and gains the full 100.
    score->IncreaseScore(100);
    EXPECT_EQ(score->GameScore(), max);
    EXPECT_EQ(score->LevelScore(), 100);
    score->SetScore(min + 1);
    score->DecreaseScore(10);
    EXPECT_EQ(score->GameScore(), min);
    EXPECT_TRUE(score->CanAfford(min));
    score->SetScore(50);
    EXPECT_TRUE(score->CanAfford(50));
    EXPECT_FALSE(score->CanAfford(51));
}

TEST(UpgradeValuesTest, OnlyTheExtraStartLevelSetterNotifies) {
    UpgradeValues::Reset();
    int notified = 0;
    UpgradeValues::OnChangeCurrentExtraStartLevelAction.Connect([&] { ++notified; });
    // Adding 100 makes a stray level notification stand out: the count would be 101 instead of 1.
    UpgradeValues::OnLevelValueChangedAction.Connect([&] { notified += 100; });
    UpgradeValues::ChangeCurrentLevelValue(3);
    UpgradeValues::ChangeCurrentIncomeValue(1.5f);
    UpgradeValues::ChangeCurrentExtraStartLevelValue(2);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(UpgradeValues::CurrentLevelValue, 3);
    EXPECT_EQ(UpgradeValues::CurrentExtraStartLevelValue, 2);
    UpgradeValues::Reset();
    EXPECT_EQ(UpgradeValues::CurrentIncomeValue, 0.0f);
    UpgradeValues::ChangeCurrentExtraStartLevelValue(1);
    EXPECT_EQ(notified, 1) << "Reset drops the handlers too";
}

}  // namespace
