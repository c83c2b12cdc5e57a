#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/storage/RecordFields.h"
#include "game/core/UpgradeSaveData.h"
#include "game/core/ZoneSaveData.h"

namespace Game {

// The player's progress, one record, kept by the game manager and written to the game save. Fields
// are in file order.
struct ActiveSaveData {
    int32_t levelNumber = 0;  // levels won; the level being played is levelNumber + 1
    int32_t levelIndex = 0;   // into the ordered list, or the random list once isRandom
    int32_t score = 0;        // the money balance
    bool isRandom = false;
    std::vector<VantorCore::UpgradeSaveData> allUpgradeSaveDataList;
    std::vector<VantorCore::ZoneSaveData> zoneSaveDataList;
    // Never written to the file: empty after every load.
    std::deque<int32_t> previousLevelIndexList;
    std::string gameVersion;
    bool hapticDisabled = false;
    bool soundDisabled = false;
    int32_t startUpgradeIncomeLevel = 0;
    int32_t startUpgradeLevelValueLevel = 0;
    int32_t startIncomeRewardedLevel = 0;
    int32_t startValueRewardedLevel = 0;
    int32_t levelEndRewardProgress = 0;
    bool ratingPopupShown = false;
    bool ratingPopupShownSecondTime = false;
    int32_t playedRandomLevelCount = 0;
    int32_t highScore = 0;
    float highDistance = 0.0f;
    int32_t levelEndCompleteCount = 0;
    int32_t endUpgradeShieldLevel = 0;
    int32_t endUpgradePowerLevel = 0;
    int32_t endShieldedRewardedLevel = 0;
    int32_t endPowerRewardedLevel = 0;
    std::string remoteStoreForceLevels;
    int32_t lastGenericOfferShownLevelNumber = -1;

    // Replaces the record with the same key name (moving it to the end), or appends it.
    void SetUpgrade(const VantorCore::UpgradeSaveData& upgrade);
    void SetAllUpgrades(const std::vector<VantorCore::UpgradeSaveData>& upgradeList);
    void SetPreviousLevelList(const std::deque<int32_t>& queue) { previousLevelIndexList = queue; }
    void SetLevelNumber(int32_t newNumber) { levelNumber = newNumber; }
    void SetLevelIndex(int32_t newIndex) { levelIndex = newIndex; }
    void SetScore(int32_t newScore) { score = newScore; }
    void SetIsRandom(bool random) { isRandom = random; }
    // Progress back to a new game; keeps zones, the recent levels, the version, the switches and the
    // forced store levels.
    void ResetValues();
};

}  // namespace Game

template <>
struct Engine::RecordFields<Game::ActiveSaveData> {
    using T = Game::ActiveSaveData;
    // previousLevelIndexList is deliberately absent: it lives only in memory. The game never counts
    // below zero, so a file that does was not written by it and its value is not kept.
    static constexpr auto fields = std::make_tuple(
        Field("levelNumber", &T::levelNumber).AtLeast(0), Field("levelIndex", &T::levelIndex).AtLeast(0),
        Field("score", &T::score).AtLeast(0), Field("isRandom", &T::isRandom),
        Field("allUpgradeSaveDataList", &T::allUpgradeSaveDataList),
        Field("zoneSaveDataList", &T::zoneSaveDataList), Field("gameVersion", &T::gameVersion),
        Field("hapticDisabled", &T::hapticDisabled), Field("soundDisabled", &T::soundDisabled),
        Field("startUpgradeIncomeLevel", &T::startUpgradeIncomeLevel).AtLeast(0),
        Field("startUpgradeLevelValueLevel", &T::startUpgradeLevelValueLevel).AtLeast(0),
        Field("startIncomeRewardedLevel", &T::startIncomeRewardedLevel).AtLeast(0),
        Field("startValueRewardedLevel", &T::startValueRewardedLevel).AtLeast(0),
        Field("levelEndRewardProgress", &T::levelEndRewardProgress).AtLeast(0),
        Field("ratingPopupShown", &T::ratingPopupShown),
        Field("ratingPopupShownSecondTime", &T::ratingPopupShownSecondTime),
        Field("playedRandomLevelCount", &T::playedRandomLevelCount).AtLeast(0),
        Field("highScore", &T::highScore).AtLeast(0), Field("highDistance", &T::highDistance),
        Field("levelEndCompleteCount", &T::levelEndCompleteCount).AtLeast(0),
        Field("endUpgradeShieldLevel", &T::endUpgradeShieldLevel).AtLeast(0),
        Field("endUpgradePowerLevel", &T::endUpgradePowerLevel).AtLeast(0),
        Field("endShieldedRewardedLevel", &T::endShieldedRewardedLevel).AtLeast(0),
        Field("endPowerRewardedLevel", &T::endPowerRewardedLevel).AtLeast(0),
        Field("remoteStoreForceLevels", &T::remoteStoreForceLevels),
        Field("lastGenericOfferShownLevelNumber", &T::lastGenericOfferShownLevelNumber).AtLeast(-1));
};
