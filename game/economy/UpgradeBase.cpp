/*
 * Holds the rules of a levelled upgrade: its level, its cost and its record in the save. A
 * purchase raises the level, recalculates the cost and writes the record, between a start and an
 * end event. Speed upgrades also derive a value from the level through a curve, and zone upgrades
 * can keep their cost fixed.
 */
#include "game/economy/UpgradeBase.h"

#include <algorithm>

#include "engine/math/Rounding.h"
#include "engine/math/Saturating.h"
#include "game/core/ActiveSaveData.h"

namespace Game {

// The stored level may lie outside the range; with a maximum of 10, 12 reads as 10 and -3 as 0.
int32_t UpgradeBase::CurrentUpgradeLevel() const {
    return std::max(0, std::min(upgradeLevelContainer, data.maxReachableLevel));
}

// Points into the save's own list, so read what is needed before SetUpgrade changes it. Null when
// there is no record yet.
const VantorCore::UpgradeSaveData* UpgradeBase::GetSave(const ActiveSaveData& save) const {
    for (const auto& record : save.allUpgradeSaveDataList)
        if (record.upgradeKeyName == data.upgradeKeyName) return &record;
    return nullptr;
}

void UpgradeBase::WriteRecordKeepingCount(ActiveSaveData& save, int32_t level) const {
    const VantorCore::UpgradeSaveData* existing = GetSave(save);
    save.SetUpgrade({data.upgradeKeyName, level, existing ? existing->upgradePurchaseCount : 0});
}

// With startCost 50, costMultiplier 10 and level 3 the cost is 80 before the global multiplier.
// The product saturates instead of wrapping to a negative price.
void UpgradeBase::CalculateCost() {
    const int32_t perLevel = Engine::SatMul(data.costMultiplier, CurrentUpgradeLevel());
    currentCost = data.startCost + static_cast<float>(perLevel);
    if (data.hasGlobalMultiplier) currentCost *= globalMultiplier;
}

void UpgradeBase::OnUpgradeInit() {
    if (CurrentUpgradeLevel() > 0) ChangeUpgradeText(GetNameText());
}

// At the maximum level nothing happens, not even the events. Without a save the events and the
// text still run, but level, cost and count stay.
void UpgradeBase::OnUpgraded(ActiveSaveData* save) {
    if (upgradeLevelContainer >= data.maxReachableLevel) return;
    OnUpgradedStart.Invoke();
    if (save) {
        // A damaged negative level starts again from 0 rather than climbing back through debt.
        upgradeLevelContainer =
            std::min(Engine::SatAdd(std::max(0, upgradeLevelContainer), 1), data.maxReachableLevel);
        // Follows the level change, as the cost is derived from the level.
        CalculateCost();
        const VantorCore::UpgradeSaveData* existing = GetSave(*save);
        const int32_t count = existing ? Engine::SatAdd(existing->upgradePurchaseCount, 1) : 1;
        save->SetUpgrade({data.upgradeKeyName, CurrentUpgradeLevel(), count});
    }
    OnUpgradedEnd.Invoke();
    ChangeUpgradeText(GetNameText());
}

void UpgradeBase::ApplyUpgradeFromSave(ActiveSaveData& save) {
    // A session upgrade lasts until the next load of upgrades finds level 0 in its record.
    if (data.isTemporaryForSession) WriteRecordKeepingCount(save, 0);
}

void UpgradeBase::ResetUpgrade(ActiveSaveData& save) {
    if (data.isResettable) WriteRecordKeepingCount(save, 0);
}

void UpgradeSpeed::OnUpgraded(ActiveSaveData* save) {
    UpgradeBase::OnUpgraded(save);
    Upgrade();
}

void UpgradeSpeed::ApplyUpgradeFromSave(ActiveSaveData& save) {
    UpgradeBase::ApplyUpgradeFromSave(save);
    Upgrade();
}

// Must be called again whenever the level changes, as value is not derived on reading. Levels past
// the last key take its value: with a last key at time 10, level 12 gets the same as level 10.
void UpgradeSpeed::Upgrade() {
    if (speedCurve.Empty()) {
        value = 0.0f;
        return;
    }
    const auto& last = speedCurve.Keys().back();
    const float level = static_cast<float>(CurrentUpgradeLevel());
    float v = last.time >= level ? speedCurve.Evaluate(level) : last.value;
    if (roundToInt) v = static_cast<float>(Engine::RoundToInt(v));
    value = v;
}

// Once oldCurrentCost is positive, currentCost stays as it is whatever the level.
void UpgradeZone::CalculateCost() {
    if (oldCurrentCost > 0) return;
    UpgradeBase::CalculateCost();
}

}  // namespace Game
