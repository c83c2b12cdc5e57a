#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {
class PreferenceStore;
}

namespace Game {

struct ActiveSaveData;

// The one-time repairs a start with a new build makes to an older save: the bonus-end count that
// older saves lack, a random-phase index past the random list, and the progress of the older
// product kept in the preference store. Pure on its inputs, so each rule can be tested alone.
namespace StartupMigration {

// The bonus-end count a save of this many won levels would have reached.
int32_t BonusEndCountForLevelNumber(int32_t levelNumber);

struct Lists {
    int32_t ordered = 0;
    int32_t random = 0;
};

// Applies every repair when `version` differs from the saved one and stamps the version; returns
// true when the save changed and must be written. Each step taken is logged on the debug channel.
bool Run(ActiveSaveData& save, const Lists& lists, const Engine::PreferenceStore& prefs,
         const std::string& version);

// The older product's keys in the preference store.
inline constexpr const char* OldLevelKey = "active_level";
inline constexpr const char* OldCashKey = "TotalCash";
inline constexpr const char* OldLevelUpgradeKey = "Inc_LevelCount";
inline constexpr const char* OldIncomeUpgradeKey = "Inc_IncomeCount";

}  // namespace StartupMigration

}  // namespace Game
