#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/Curve.h"
#include "game/economy/StartTypes.h"

namespace Engine::Ui {
class Label;
}

namespace Game {

struct ActiveSaveData;

// The logic of one start or end upgrade: where its level and its advert-won levels are saved, the
// remote keys that override its curves and advert count, and the value it posts on UpgradeValues.
// Levels won through adverts are subtracted when the price is looked up, so they never make the
// money price dearer.
class StartUpgradeBase {
public:
    virtual ~StartUpgradeBase() = default;

    static std::unique_ptr<StartUpgradeBase> Create(StartTypes type);

    // The button's own curves, shared so a remote override changes them in place.
    void Build(std::shared_ptr<Engine::Curve> valueCurve, std::shared_ptr<Engine::Curve> priceCurve);
    // The live progress record the levels are read from and written to.
    void SetSave(std::shared_ptr<ActiveSaveData> record) { save = std::move(record); }
    const std::shared_ptr<ActiveSaveData>& Save() const { return save; }

    virtual StartTypes Type() const = 0;
    // Levels granted by one rewarded advert (remote, read anew each time; 2 when absent).
    virtual int32_t GetRewardedUpgradeCount() const;
    // Applies the remote curve overrides ("maxLevel,minValue,maxValue").
    virtual void SetCurve();
    // Posts the value of the saved level on UpgradeValues.
    virtual void SetUpgradedValue() = 0;
    // Adds levels, posts the value and raises the upgrade's notification.
    virtual void Upgrade(int32_t value);
    void PrepareExtraText(Engine::GameObject* extraRoot, Engine::Ui::Label* extraText,
                          const std::string& prefix, const std::string& suffix) const;
    // The price index for a level: level - levels won through adverts + 1.
    virtual int32_t GetPrice(int32_t level) const;
    // The saved level, never below 0 (a damaged save's negative level counts as 0).
    virtual int32_t GetLevel() const;
    virtual int32_t GetRewardedLevel() const;
    // Adds one advert's levels to the advert-won count and answers how many.
    virtual int32_t ApplyRewardedUpgradeCount();
    int32_t GetValue() const;
    float GetValueFloat() const;

    Engine::Curve* ValueCurve() const { return valueCurve.get(); }
    Engine::Curve* PriceCurve() const { return priceCurve.get(); }

protected:
    struct Keys {
        std::string_view rewardedCount;
        std::string_view valueCurve;
        std::string_view priceCurve;
    };
    virtual Keys RemoteKeyNames() const = 0;
    // The two save fields of this upgrade; null without a record.
    virtual int32_t* LevelField() const = 0;
    virtual int32_t* RewardedLevelField() const = 0;
    virtual void RaiseNotification() const = 0;
    virtual bool PlaysLevelUpParticle() const { return true; }

    std::shared_ptr<ActiveSaveData> save;
    std::shared_ptr<Engine::Curve> valueCurve;
    std::shared_ptr<Engine::Curve> priceCurve;
};

class StartUpgradeIncome final : public StartUpgradeBase {
public:
    StartTypes Type() const override { return StartTypes::Income; }
    void SetUpgradedValue() override;

protected:
    Keys RemoteKeyNames() const override;
    int32_t* LevelField() const override;
    int32_t* RewardedLevelField() const override;
    void RaiseNotification() const override;
};

class StartUpgradeLevel final : public StartUpgradeBase {
public:
    StartTypes Type() const override { return StartTypes::Level; }
    void SetUpgradedValue() override;

protected:
    Keys RemoteKeyNames() const override;
    int32_t* LevelField() const override;
    int32_t* RewardedLevelField() const override;
    void RaiseNotification() const override;
    // The ball plays it itself when it hears of the new starting level.
    bool PlaysLevelUpParticle() const override { return false; }
};

class EndUpgradeShield final : public StartUpgradeBase {
public:
    StartTypes Type() const override { return StartTypes::Shield; }
    void SetUpgradedValue() override;

protected:
    Keys RemoteKeyNames() const override;
    int32_t* LevelField() const override;
    int32_t* RewardedLevelField() const override;
    void RaiseNotification() const override;
};

class EndUpgradePower final : public StartUpgradeBase {
public:
    StartTypes Type() const override { return StartTypes::Power; }
    void SetUpgradedValue() override;

protected:
    Keys RemoteKeyNames() const override;
    int32_t* LevelField() const override;
    int32_t* RewardedLevelField() const override;
    void RaiseNotification() const override;
};

}  // namespace Game
