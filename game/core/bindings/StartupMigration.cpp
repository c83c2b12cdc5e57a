#include "game/core/bindings/StartupMigration.h"

#include <algorithm>

#include "engine/storage/PreferenceStore.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/VantorDebug.h"

namespace Game::StartupMigration {

int32_t BonusEndCountForLevelNumber(int32_t levelNumber) {
    if (levelNumber >= 120) return 5;
    if (levelNumber >= 80) return 4;
    if (levelNumber >= 50) return 3;
    if (levelNumber >= 30) return 2;
    if (levelNumber >= 20) return 1;
    return 0;
}

namespace {
void ImportOlderProduct(ActiveSaveData& save, const Lists& lists, const Engine::PreferenceStore& prefs) {
    const int32_t a = prefs.GetInt(OldLevelKey, 1);
    const int32_t m = std::max(a, 1);
    const int32_t k = m - 1;
    save.isRandom = m >= lists.ordered;
    if (save.isRandom) {
        // A count of players' levels below the ordered list never makes a negative count.
        save.playedRandomLevelCount = std::max(0, k - lists.ordered);
        save.levelIndex = lists.random > 0 ? k % lists.random : k;
    } else {
        save.levelIndex = lists.ordered > 0 ? k % lists.ordered : k;
    }
    save.levelNumber = k;
    save.score = prefs.GetInt(OldCashKey, 0);
    save.startUpgradeLevelValueLevel = prefs.GetInt(OldLevelUpgradeKey, 0);
    save.startUpgradeIncomeLevel = prefs.GetInt(OldIncomeUpgradeKey, 0);
}
}  // namespace

bool Run(ActiveSaveData& save, const Lists& lists, const Engine::PreferenceStore& prefs,
         const std::string& version) {
    if (save.gameVersion == version) return false;
    VantorCore::VantorDebug::Log(
        "Detecting difference found. This version: " + version + " Old Version: " + save.gameVersion,
        VantorCore::VantorDebug::Red);
    if (save.levelNumber > 0 && save.levelEndCompleteCount == 0) {
        VantorCore::VantorDebug::Log("Set Alternative bonus podium distance");
        save.levelEndCompleteCount = BonusEndCountForLevelNumber(save.levelNumber);
    }
    if (save.isRandom && save.levelIndex >= lists.random) {
        VantorCore::VantorDebug::Log("Fix Random level count bug");
        save.levelIndex = 0;
    }
    // Only a player who really had the older product is imported: without its keys a player still
    // at level 0 would have money and upgrades overwritten with zeros at every update.
    if (save.levelNumber == 0 && prefs.HasKey(OldLevelKey)) {
        VantorCore::VantorDebug::Log("Get Quarrydex save");
        ImportOlderProduct(save, lists, prefs);
    }
    save.gameVersion = version;
    return true;
}

}  // namespace Game::StartupMigration
