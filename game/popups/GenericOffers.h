#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/level/IGenericOfferController.h"
#include "game/popups/PopupTypes.h"

namespace Game {

class SpecialOfferPopup;

enum class GenericOfferTypes : int32_t {
    StartWithScore = 0,
    StartUpgradeLevel = 1,
    StartUpgradeIncome = 2,
    EndUpgradeShield = 3,
    EndUpgradePower = 4,
    BonusFinished = 5
};

// The texts and picture of one kind of generic offer.
struct GenericOfferBundle {
    GenericOfferTypes targetType = GenericOfferTypes::StartWithScore;
    std::string offerName;
    Engine::ImagePtr offerSprite;
    std::string offerDescription;
    GenericOfferTypes TargetType() const { return targetType; }
    const std::string& OfferName() const { return offerName; }
    const Engine::ImagePtr& OfferSprite() const { return offerSprite; }
    const std::string& OfferDescription() const { return offerDescription; }
};

// One generic offer shown: claimed for free or for one rewarded advert.
class GenericOffer final : public IPopupOffer {
public:
    GenericOffer(std::string offerName, Engine::ImagePtr sprite, std::function<void()> claimAction,
                 bool isRewarded);
    OfferActions OnClaimedAction;
    OfferActions OnDeclinedAction;
    OfferActions OnRewardedFinishedAction;
    OfferActions OnOfferUnlockedAction;

    std::string GetOfferName() const override { return offerName; }
    Engine::ImagePtr GetOfferSprite() const override { return sprite; }
    OfferActions* OnOfferDeclinedAction() override { return &OnDeclinedAction; }
    OfferActions* OnOfferClaimedAction() override { return &OnClaimedAction; }
    OfferActions* OnOfferRewardedFinishedAction() override { return &OnRewardedFinishedAction; }
    OfferActions* OnOfferUnlockRewardedEndAction() override { return &OnOfferUnlockedAction; }
    Engine::GameObject* GetMyGameObject() const override { return nullptr; }
    int32_t GetDuration() const override { return 0; }
    // The flag names a free claim: true gives the free button, false the one-advert button.
    RewardedPopupButtonPurchaseType GetRewardedPopupPurchaseType() const override {
        return isRewarded ? RewardedPopupButtonPurchaseType::None : RewardedPopupButtonPurchaseType::Single;
    }
    int32_t GetRewardedCountToUnlock() const override { return 0; }
    bool CanPurchaseWithMoney() const override { return false; }
    int32_t GetPurchaseMoneyAmount() const override { return 0; }

private:
    std::string offerName;
    Engine::ImagePtr sprite;
    bool isRewarded = false;
};

// Holds the generic offers' texts, throttles how often they show, builds each offer and pays it.
class GenericOfferController : public Engine::Component, public IGenericOfferController {
public:
    std::vector<GenericOfferBundle> offerBundleList;
    std::map<GenericOfferTypes, GenericOfferBundle> BundleDict;
    int32_t ShownOfferCount = 0;

    static int32_t ShowLevelCountRemote();
    static bool EnableFirstShow();

    void OfferStartWithScore(int32_t targetValue) override;
    void OfferStartUpgradeLevelValue(int32_t targetValue) override;
    void OfferStartUpgradeIncomeValue(int32_t targetValue) override;
    void OfferEndUpgradeShieldValue(int32_t targetValue) override;
    void OfferEndUpgradePowerValue(int32_t targetValue) override;
    SpecialOfferPopup* OfferBonusFinished(int32_t targetValue, int32_t multiplier);

    // What a claim of the bonus offer pays: the level's money paid `multiplier` times in all,
    // worked out in 64 bits and kept within the balance's range.
    static int32_t BonusFinishedIncrease(int32_t targetValue, int32_t multiplier);
    // The flag and the value from a kind's remote settings.
    struct Settings {
        bool isFree = false;
        int32_t value = 0;
    };
    static Settings ReadSettings(GenericOfferTypes type, int32_t fallbackValue);

protected:
    void Awake() override;

private:
    // True when a gated request may show now; counts the ones skipped.
    bool PassThrottle();
    SpecialOfferPopup* Show(GenericOfferTypes type, int32_t value, std::function<void()> claim, bool isFree);
};

}  // namespace Game
