/*
 * Holds the level, price index and posted value of one start or end upgrade. The base class does
 * the arithmetic, while each subclass supplies its save fields, its remote keys and the
 * UpgradeValues calls it posts and notifies through. Levels live in the shared save record and not
 * here, so SetSave must come before any level is read or raised. Without a record, levels read as
 * 0 and writes are skipped.
 */
#include "game/economy/StartUpgradeBase.h"

#include <algorithm>

#include "engine/math/Rounding.h"
#include "engine/math/Saturating.h"
#include "engine/ui/Label.h"
#include "game/core/ActiveSaveData.h"
#include "game/economy/EconomyServices.h"
#include "game/economy/IUpgradeFeedback.h"
#include "game/economy/UpgradeValues.h"
#include "game/remote/GeneralHelperRemote.h"
#include "game/remote/PublisherExtension.h"
#include "game/remote/RemoteKeys.h"

namespace Game {

std::unique_ptr<StartUpgradeBase> StartUpgradeBase::Create(StartTypes type) {
    switch (type) {
        case StartTypes::Income:
            return std::make_unique<StartUpgradeIncome>();
        case StartTypes::Level:
            return std::make_unique<StartUpgradeLevel>();
        case StartTypes::Shield:
            return std::make_unique<EndUpgradeShield>();
        case StartTypes::Power:
            return std::make_unique<EndUpgradePower>();
    }
    // Reached only by a number outside the enum, so a caller that casts from saved or configured
    // data must check for null.
    return nullptr;
}

void StartUpgradeBase::Build(std::shared_ptr<Engine::Curve> value, std::shared_ptr<Engine::Curve> price) {
    valueCurve = std::move(value);
    priceCurve = std::move(price);
}

int32_t StartUpgradeBase::GetRewardedUpgradeCount() const {
    return PublisherExtension::GetRemoteInt(RemoteKeyNames().rewardedCount, 2);
}

void StartUpgradeBase::SetCurve() {
    const Keys keys = RemoteKeyNames();
    // The override is applied to the shared curve object itself, so the button, which reads prices
    // from the same object, sees it too.
    if (valueCurve) GeneralHelperRemote::SetRemoteCurve(keys.valueCurve, *valueCurve, "");
    if (priceCurve) GeneralHelperRemote::SetRemoteCurve(keys.priceCurve, *priceCurve, "");
}

void StartUpgradeBase::Upgrade(int32_t value) {
    // A negative saved level is lifted to 0 before the addition, so -3 plus 1 is stored as 1, in
    // line with what GetLevel reported. This must precede SetUpgradedValue, which reads the level
    // back from the record.
    if (int32_t* level = LevelField()) *level = Engine::SatAdd(std::max(0, *level), value);
    SetUpgradedValue();
    // Raised after the value is posted, so a listener that reads UpgradeValues finds the value of
    // the new level.
    RaiseNotification();
    if (PlaysLevelUpParticle()) {
        if (IUpgradeFeedback* feedback = FindEconomyService<IUpgradeFeedback>())
            feedback->PlayLevelUpParticle();
    }
}

void StartUpgradeBase::PrepareExtraText(Engine::GameObject* extraRoot, Engine::Ui::Label* extraText,
                                        const std::string& prefix, const std::string& suffix) const {
    const int32_t count = GetRewardedUpgradeCount();
    // One level per advert needs no extra label. The root is left as it was, not hidden, so the
    // caller hides it beforehand.
    if (count <= 1) return;
    if (extraRoot) extraRoot->SetActive(true);
    if (extraText) extraText->SetText(prefix + std::to_string(count) + suffix);
}

int32_t StartUpgradeBase::GetLevel() const {
    const int32_t* level = LevelField();
    return level ? std::max(0, *level) : 0;
}

int32_t StartUpgradeBase::GetRewardedLevel() const {
    const int32_t* rewarded = RewardedLevelField();
    return rewarded ? std::max(0, *rewarded) : 0;
}

int32_t StartUpgradeBase::GetPrice(int32_t level) const {
    // Level 5 with 2 levels won through adverts gives 5 - 2 + 1 = 4. The result can be negative
    // when the advert count exceeds the level, so it needs clamping before it is used on a curve.
    return Engine::SatAdd(Engine::SatSub(level, GetRewardedLevel()), 1);
}

int32_t StartUpgradeBase::ApplyRewardedUpgradeCount() {
    const int32_t count = GetRewardedUpgradeCount();
    // Only the advert count grows here. The caller must raise the level as well through Upgrade,
    // or the price index would drop with no level gained.
    if (int32_t* rewarded = RewardedLevelField()) *rewarded = Engine::SatAdd(std::max(0, *rewarded), count);
    return count;
}

float StartUpgradeBase::GetValueFloat() const {
    // A missing curve gives 0, and a missing record evaluates the curve at level 0.
    return valueCurve ? valueCurve->Evaluate(static_cast<float>(GetLevel())) : 0.0f;
}

int32_t StartUpgradeBase::GetValue() const {
    return Engine::RoundToInt(GetValueFloat());
}

// Income: multiplies the money of every bonus wall; posted unrounded.
StartUpgradeBase::Keys StartUpgradeIncome::RemoteKeyNames() const {
    return {RemoteKeys::StartUpgradeIncomeValueRewardedCount,
            RemoteKeys::StartUpgradeIncomeOverrideValueCurve,
            RemoteKeys::StartUpgradeIncomeOverridePriceCurve};
}
int32_t* StartUpgradeIncome::LevelField() const {
    // Points into the live record, so a write through it changes the progress at once; it must not
    // be kept beyond the record's life.
    return save ? &save->startUpgradeIncomeLevel : nullptr;
}
int32_t* StartUpgradeIncome::RewardedLevelField() const {
    return save ? &save->startIncomeRewardedLevel : nullptr;
}
void StartUpgradeIncome::SetUpgradedValue() {
    // Rounding here would flatten a multiplier of 1.4 to 1.
    UpgradeValues::ChangeCurrentIncomeValue(GetValueFloat());
}
void StartUpgradeIncome::RaiseNotification() const {
    UpgradeValues::OnIncomeValueChangedAction.Invoke();
}

// Level: the extra number level the ball starts a run with.
StartUpgradeBase::Keys StartUpgradeLevel::RemoteKeyNames() const {
    return {RemoteKeys::StartUpgradeLevelValueRewardedCount, RemoteKeys::StartUpgradeLevelOverrideValueCurve,
            RemoteKeys::StartUpgradeLevelOverridePriceCurve};
}
int32_t* StartUpgradeLevel::LevelField() const {
    return save ? &save->startUpgradeLevelValueLevel : nullptr;
}
int32_t* StartUpgradeLevel::RewardedLevelField() const {
    // The field's name differs in pattern from the other three upgrades, but it is the advert
    // count that pairs with startUpgradeLevelValueLevel.
    return save ? &save->startValueRewardedLevel : nullptr;
}
void StartUpgradeLevel::SetUpgradedValue() {
    UpgradeValues::ChangeCurrentLevelValue(GetValue());
}
void StartUpgradeLevel::RaiseNotification() const {
    UpgradeValues::OnLevelValueChangedAction.Invoke();
}

// Shield: charges for the bonus finale.
StartUpgradeBase::Keys EndUpgradeShield::RemoteKeyNames() const {
    return {RemoteKeys::EndUpgradeShieldValueRewardedCount, RemoteKeys::EndUpgradeShieldOverrideValueCurve,
            RemoteKeys::EndUpgradeShieldOverridePriceCurve};
}
int32_t* EndUpgradeShield::LevelField() const {
    return save ? &save->endUpgradeShieldLevel : nullptr;
}
int32_t* EndUpgradeShield::RewardedLevelField() const {
    return save ? &save->endShieldedRewardedLevel : nullptr;
}
void EndUpgradeShield::SetUpgradedValue() {
    // Charges are whole, so a curve result of 2.6 is posted as 3.
    UpgradeValues::ChangeCurrentShieldValue(GetValue());
}
void EndUpgradeShield::RaiseNotification() const {
    UpgradeValues::OnShieldValueChangedAction.Invoke();
}

// Power: the first walls of the bonus section the ball passes whatever its level.
StartUpgradeBase::Keys EndUpgradePower::RemoteKeyNames() const {
    return {RemoteKeys::EndUpgradePowerValueRewardedCount, RemoteKeys::EndUpgradePowerOverrideValueCurve,
            RemoteKeys::EndUpgradePowerOverridePriceCurve};
}
int32_t* EndUpgradePower::LevelField() const {
    return save ? &save->endUpgradePowerLevel : nullptr;
}
int32_t* EndUpgradePower::RewardedLevelField() const {
    return save ? &save->endPowerRewardedLevel : nullptr;
}
void EndUpgradePower::SetUpgradedValue() {
    // A count of walls has to be whole, hence the rounded value.
    UpgradeValues::ChangeCurrentPowerValue(GetValue());
}
void EndUpgradePower::RaiseNotification() const {
    UpgradeValues::OnPowerValueChangedAction.Invoke();
}

}  // namespace Game
