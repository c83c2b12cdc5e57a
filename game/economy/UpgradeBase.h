#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/math/Curve.h"
#include "game/core/UpgradeSaveData.h"

namespace Game {

class UpgradeManager;
struct ActiveSaveData;

// The category upgrade menus group their tabs by.
enum class UpgradeType : int32_t { Player = 0, Department = 1, Vehicle = 2, Water = 3, Volunteer = 4 };

// How a purchase made through a card behaves, and how a rewarded card sells.
enum class PopupButtonInteractionType : int32_t { Direct = 0, WithTimer = 1 };
enum class RewardedPopupButtonPurchaseType : int32_t { Single = 0, Multiple = 1, None = 2 };

// The authored fields of a levelled upgrade, as its asset file gives them.
struct UpgradeDefinition {
    UpgradeType upgradeType = UpgradeType::Player;
    std::string upgradeKeyName;
    std::string upgradeSprite;  // icon name
    std::string upgradeText;
    float startCost = 1.0f;
    int32_t costMultiplier = 1;
    int32_t maxLevelForMoney = 99;
    int32_t maxReachableLevel = 99;
    bool isSinglePurchase = false;
    bool isTemporaryForSession = false;
    bool isResettable = false;
    bool manuelStart = false;
    bool purchaseByOnlyRewarded = false;
    bool hasGlobalMultiplier = false;
};

// A levelled upgrade: a linear money price, a level bought with money up to a point, an absolute
// cap, and a record in the save. The authored upgrades are never changed: the upgrade manager
// makes a runtime copy of each (CloneData) and everything that levels up works on the copy.
class UpgradeBase {
public:
    explicit UpgradeBase(UpgradeDefinition definition = {}) : data(std::move(definition)) {}
    virtual ~UpgradeBase() = default;
    UpgradeBase(const UpgradeBase& other)
        : data(other.data),
          upgradeLevelContainer(other.upgradeLevelContainer),
          currentCost(other.currentCost),
          isActive(other.isActive),
          globalMultiplier(other.globalMultiplier) {}
    UpgradeBase& operator=(const UpgradeBase&) = delete;

    // A field-by-field copy of the same kind; the notifications are not copied.
    virtual std::shared_ptr<UpgradeBase> Clone() const { return std::make_shared<UpgradeBase>(*this); }

    // Authored fields.
    UpgradeType GetUpgradeType() const { return data.upgradeType; }
    const std::string& UpgradeKeyName() const { return data.upgradeKeyName; }
    const std::string& UpgradeSprite() const { return data.upgradeSprite; }
    const std::string& UpgradeText() const { return data.upgradeText; }
    float StartCost() const { return data.startCost; }
    int32_t CostMultiplier() const { return data.costMultiplier; }
    int32_t MaxLevelForMoney() const { return data.maxLevelForMoney; }
    int32_t MaxReachableLevel() const { return data.maxReachableLevel; }
    bool IsSinglePurchase() const { return data.isSinglePurchase; }
    bool IsTemporaryForSession() const { return data.isTemporaryForSession; }
    bool IsResettable() const { return data.isResettable; }
    bool ManuelStart() const { return data.manuelStart; }
    bool PurchaseByOnlyRewarded() const { return data.purchaseByOnlyRewarded; }
    bool HasGlobalMultiplier() const { return data.hasGlobalMultiplier; }
    const UpgradeDefinition& Definition() const { return data; }

    // Runtime state.
    int32_t UpgradeLevelContainer() const { return upgradeLevelContainer; }
    void SetUpgradeLevel(int32_t targetLevel) { upgradeLevelContainer = targetLevel; }
    // The level in effect: the raw level within [0, maxReachableLevel]. A saved level above the cap
    // counts as the cap; a negative one (an edited or damaged save) counts as 0, so no price can
    // turn negative and pay the buyer.
    int32_t CurrentUpgradeLevel() const;
    float CurrentCost() const { return currentCost; }
    bool IsActive() const { return isActive; }
    void SetActiveStatus(bool status) { isActive = status; }
    float GlobalMultiplier() const { return globalMultiplier; }
    void SetGlobalMultiplier(float value) { globalMultiplier = value; }
    void SetManuel(bool status) { data.manuelStart = status; }
    void ChangeStartCost(int32_t newCost) { data.startCost = static_cast<float>(newCost); }
    void ChangeCostPerLevel(int32_t newCost) { data.costMultiplier = newCost; }

    Engine::Event<const std::string&> OnUpgradeTextChanged;
    Engine::Event<const std::string&> OnUpgradeImageChanged;
    Engine::Event<> OnUpgradedStart;
    Engine::Event<> OnUpgradedEnd;

    virtual int32_t RewardedCountToUnlock() const { return 0; }
    virtual float UpgradeDuration() const { return 0.0f; }
    virtual PopupButtonInteractionType InteractionType() const { return PopupButtonInteractionType::Direct; }
    virtual RewardedPopupButtonPurchaseType RewardedPopupPurchaseType() const {
        return RewardedPopupButtonPurchaseType::Single;
    }
    virtual void OnUpgradeInit();
    // Applies one bought level and writes its record. `save` is the live progress record; without
    // one (no game manager) the notifications are raised and no level changes.
    virtual void OnUpgraded(ActiveSaveData* save);
    virtual void ApplyUpgradeFromSave(ActiveSaveData& save);
    virtual void RevertUpgrade() {}
    virtual void ResetUpgrade(ActiveSaveData& save);
    virtual std::string GetNameText() const { return data.upgradeText; }
    virtual void CalculateCost();
    void ChangeUpgradeText(const std::string& targetText) { OnUpgradeTextChanged.Invoke(targetText); }
    void ChangeUpgradeImage(const std::string& targetSprite) { OnUpgradeImageChanged.Invoke(targetSprite); }

    // The record of this upgrade in `save`, or null.
    const VantorCore::UpgradeSaveData* GetSave(const ActiveSaveData& save) const;

protected:
    // Writes (key, level, the existing purchase count or 0) with SetUpgrade.
    void WriteRecordKeepingCount(ActiveSaveData& save, int32_t level) const;

    UpgradeDefinition data;

private:
    int32_t upgradeLevelContainer = 0;
    float currentCost = 0.0f;
    bool isActive = true;
    float globalMultiplier = 1.0f;
};

// What an upgrade of speed drives. No part of this game consumes the value yet; it is computed and
// kept in Value() for the one that will.
enum class SpeedTargets : int32_t {
    PlayerMoveSpeed = 0,
    PlayerFireClearSpeed = 1,
    VolunteerRecruitmentSpeed = 2,
    SiloFillSpeed = 3
};

class UpgradeSpeed final : public UpgradeBase {
public:
    UpgradeSpeed(UpgradeDefinition definition, Engine::Curve curve, bool round, SpeedTargets target)
        : UpgradeBase(std::move(definition)),
          speedCurve(std::move(curve)),
          roundToInt(round),
          speedTarget(target) {}
    std::shared_ptr<UpgradeBase> Clone() const override { return std::make_shared<UpgradeSpeed>(*this); }

    void OnUpgraded(ActiveSaveData* save) override;
    void ApplyUpgradeFromSave(ActiveSaveData& save) override;
    // Recomputes Value() for the present level: the curve there, or its last key past its end; a
    // curve with no key gives 0.
    void Upgrade();

    const Engine::Curve& SpeedCurve() const { return speedCurve; }
    bool RoundToInt() const { return roundToInt; }
    SpeedTargets SpeedTarget() const { return speedTarget; }
    float Value() const { return value; }

private:
    Engine::Curve speedCurve;
    bool roundToInt = false;
    SpeedTargets speedTarget = SpeedTargets::PlayerMoveSpeed;
    float value = 0.0f;
};

// An area unlock of the zone module, which this game does not use; kept so zone saves load.
class UpgradeZone final : public UpgradeBase {
public:
    using UpgradeBase::UpgradeBase;
    std::shared_ptr<UpgradeBase> Clone() const override { return std::make_shared<UpgradeZone>(*this); }
    void CalculateCost() override;
    bool IsOpen() const { return isOpen; }
    void SetOldCurrentCost(int32_t cost) { oldCurrentCost = cost; }

private:
    bool isOpen = false;
    int32_t oldCurrentCost = 0;
};

class UpgradeTest final : public UpgradeBase {
public:
    using UpgradeBase::UpgradeBase;
    std::shared_ptr<UpgradeBase> Clone() const override { return std::make_shared<UpgradeTest>(*this); }
};

}  // namespace Game
