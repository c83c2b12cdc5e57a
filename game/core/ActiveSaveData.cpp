/*
 * Updates the save record in memory: upgrades are kept in a list keyed by name, and a reset
 * returns the fields to their starting values.
 */
#include "game/core/ActiveSaveData.h"

#include <algorithm>

namespace Game {

// Removes the first entry with the same key and appends the new one, so an updated upgrade moves
// to the end of the list.
void ActiveSaveData::SetUpgrade(const VantorCore::UpgradeSaveData& upgrade) {
    auto it = std::find_if(allUpgradeSaveDataList.begin(), allUpgradeSaveDataList.end(),
                           [&](const VantorCore::UpgradeSaveData& u) { return u.upgradeKeyName == upgrade.upgradeKeyName; });
    if (it != allUpgradeSaveDataList.end()) allUpgradeSaveDataList.erase(it);
    allUpgradeSaveDataList.push_back(upgrade);
}

void ActiveSaveData::SetAllUpgrades(const std::vector<VantorCore::UpgradeSaveData>& upgradeList) {
    // A copy first: the argument may be this record's own list.
    const std::vector<VantorCore::UpgradeSaveData> copy = upgradeList;
    // This merges and does not replace: upgrades whose keys are absent from the argument stay, and
    // for a repeated key the last entry wins.
    for (const auto& upgrade : copy) SetUpgrade(upgrade);
}

void ActiveSaveData::ResetValues() {
    levelNumber = 0;
    levelIndex = 0;
    score = 0;
    isRandom = false;
    startUpgradeIncomeLevel = 0;
    startUpgradeLevelValueLevel = 0;
    startIncomeRewardedLevel = 0;
    startValueRewardedLevel = 0;
    levelEndRewardProgress = 0;
    ratingPopupShown = false;
    ratingPopupShownSecondTime = false;
    playedRandomLevelCount = 0;
    highScore = 0;
    highDistance = 0.0f;
    levelEndCompleteCount = 0;
    endUpgradeShieldLevel = 0;
    endUpgradePowerLevel = 0;
    endShieldedRewardedLevel = 0;
    endPowerRewardedLevel = 0;
    // Starts at -1 because 0 is itself the reset level number.
    lastGenericOfferShownLevelNumber = -1;
    allUpgradeSaveDataList.clear();
}

}  // namespace Game
