/*
 * Ties a popup's buttons to the thing being sold. The base class holds the buttons, the advert
 * state and a set of virtual steps; the derived cards supply price, affordability and name, and
 * add their own rewards. Their purchase and claim overrides call the base version, which leads on
 * to OnClaimed, so leaving out that call would drop the claim. A card is filled through SetOffer
 * or SetUpgradeCard before use, and UpdateCard brings it up to date afterwards.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/economy/IAdReward.h"
#include "game/economy/UpgradeBase.h"
#include "game/popups/PopupButtons.h"
#include "game/popups/PopupTypes.h"
#include "game/popups/PurchaseButtons.h"

namespace Game {

class ScoreManager;

// The purchase widget inside a popup: one thing for sale and up to four ways of getting it (one
// rewarded advert, several with a counter, money, or a free claim), and what follows each.
class CardBase : public Engine::Component {
public:
    // Set by the template. A card may lack some of these buttons, so each use checks for null.
    Engine::Ref<RewardedButtonBase> rewardedButton;
    Engine::Ref<UnlockRewardButton> unlockRewardButton;
    Engine::Ref<PricePopupButton> priceButton;
    Engine::Ref<DirectPopupButton> directButton;

    RewardedButtonBase* RewardedButton() const { return rewardedButton.Get(); }
    UnlockRewardButton* GetUnlockRewardButton() const { return unlockRewardButton.Get(); }
    PricePopupButton* PriceButton() const { return priceButton.Get(); }
    DirectPopupButton* DirectButton() const { return directButton.Get(); }

    // Copied from the offer or upgrade when the card is filled; it decides between the one-advert
    // button and the counted one.
    RewardedPopupButtonPurchaseType purchaseType = RewardedPopupButtonPurchaseType::Single;
    int32_t WatchedRewardedCount() const { return currentWatchedRewardedCount; }
    bool AwaitingAdvert() const { return awaitingAdvert; }

    virtual bool CanPurchaseWithMoney() const { return true; }
    virtual int32_t RewardedCountToUnlock() const { return 0; }
    virtual int32_t PriceValue() const { return 0; }
    // Hook for derived cards, called first when a card is filled, before the new offer or upgrade
    // is stored.
    virtual void SetCard() {}
    virtual void SetButtons();
    virtual void UpdateCard() { RefreshAdvertButtons(); }
    virtual std::string GetCardName() const { return ""; }
    // Takes no money itself. An override must check and charge the balance before calling this, as
    // both cards below do.
    virtual void PurchaseWithMoney() { OnClaimed(); }
    virtual void PurchaseDirect() { OnClaimed(); }
    virtual void OnRewardedButtonPressed();
    virtual void OnUnlockRewardedFinished();
    // Hook for the moment the last needed advert has been counted, just before OnClaimed.
    virtual void OnUnlockRewardedClaimed() {}
    virtual void OnUnlockRewardFailed();
    virtual void OnRewardedFinished() { OnClaimed(); }
    virtual void OnClaimed();
    virtual void OnRewardedFailed();
    // A question, not a payment. The default of false keeps the price button disabled on a card
    // that does not override it.
    virtual bool TryPurchase() const { return false; }
    virtual int32_t GetRemainingAdCount() const;
    virtual void PlaySuccessFx(const std::string& targetClipKey);
    virtual void PlayFailFx();
    void UpdatePurchaseButton();
    // The rewarded and unlock buttons say so while no advert can be played.
    void RefreshAdvertButtons();
    // The advert's outcome, from the reward adapter.
    void OnAdvertOver() { awaitingAdvert = false; }

protected:
    bool hasButton = false;
    // Adverts watched in the present round, back to 0 when the reward is claimed. It lives in the
    // card, so a newly built card starts counting again.
    int32_t currentWatchedRewardedCount = 0;
    static ScoreManager* Score();

private:
    PurchaseButtons Buttons() const;
    PurchaseButtonLinks links;
    // True from the request for an advert until OnAdvertOver. It must be cleared on failure as
    // well as success, or the advert buttons would stop responding.
    bool awaitingAdvert = false;
};

// The card of an offer popup: an IPopupOffer's picture, name, duration and description.
class OfferCard : public CardBase {
public:
    Engine::Ref<Engine::Ui::Image> offerImage;
    Engine::Ref<Engine::Ui::Label> offerNameTextField;
    Engine::Ref<Engine::Ui::Label> offerDurationTextField;
    Engine::Ref<Engine::Ui::Label> descriptionTextField;
    // Fires after the offer's own claimed actions, whichever way the offer was obtained.
    Engine::Event<> OnOfferClaimed;

    std::shared_ptr<IPopupOffer> CurrentPopupOffer() const { return currentPopupOffer; }
    void SetOffer(std::shared_ptr<IPopupOffer> offer);
    void ChangeDescription(const std::string& desc);
    void DisableText();
    void ChangeOfferImage(const Engine::ImagePtr& sprite);
    void ChangeOfferNameText(const std::string& text);

    bool CanPurchaseWithMoney() const override;
    int32_t RewardedCountToUnlock() const override;
    int32_t PriceValue() const override;
    bool TryPurchase() const override;
    std::string GetCardName() const override;
    void PurchaseWithMoney() override;
    void PurchaseDirect() override;
    void OnRewardedFinished() override;
    void OnUnlockRewardedFinished() override;
    void OnClaimed() override;

private:
    // Shared with whoever made the offer, and null until SetOffer. Methods that claim take a copy
    // first, because the claim may replace it.
    std::shared_ptr<IPopupOffer> currentPopupOffer;
};

// The card of one upgrade in a menu or reminder: level, price, progress fill, finished states,
// and for a temporary upgrade the countdown until it is taken back.
class UpgradeCard : public CardBase, public ICooldownTarget {
public:
    // Takes the place of the direct and advert buttons while a temporary upgrade runs.
    Engine::Ref<DefaultTimerButton> timerButton;
    Engine::Ref<Engine::Ui::Image> upgradeImage;
    Engine::Ref<Engine::Ui::Image> finishProgressImage;
    Engine::Ref<Engine::Ui::Image> fillImage;
    Engine::Ref<Engine::Ui::Image> highlightImage;
    // Holds the level bar, which is hidden for a timed upgrade.
    Engine::Ref<Engine::GameObject> sliderRootImage;
    Engine::Ref<Engine::Ui::Label> upgradeNameTextField;
    Engine::Ref<Engine::Ui::Label> upgradeLevelTextField;
    Engine::Ref<Engine::Ui::Label> durationTextField;
    // Fires after the upgrade has been applied and a save attempted, but before a timed upgrade's
    // clock starts.
    Engine::Event<> OnClaimAction;
    Engine::Ref<Engine::Transform> BadgeTargetTransform;

    // The rounded cost from the last UpdatePrice. It is shown, compared with the balance and
    // charged, so change it through UpdatePrice and not separately.
    int32_t CurrentUpgradePrice = 0;
    PopupButtonInteractionType interactionType = PopupButtonInteractionType::Direct;
    // Returns a reference into the card; copy the pointer to keep the upgrade beyond the card or
    // its next SetUpgradeCard.
    const std::shared_ptr<UpgradeBase>& MyUpgradeBase() const { return myUpgrade; }
    DefaultTimerButton* TimerButton() const { return timerButton.Get(); }

    static bool EnableRewardedButton();
    static bool EnablePriceButton();
    static bool EnableNormalButton();

    void SetUpgradeCard(std::shared_ptr<UpgradeBase> upgrade);
    void UpdateCard() override;
    // Connected to the upgrade's image signal, but the name passed in does not alter the picture.
    void ChangeUpgradeImage(const std::string& sprite);
    void ChangeUpgradeNameText(const std::string& text);
    void ChangeLevelText(const std::string& text);
    void SetNormalButtonStatus(bool status);
    void EnableHighlight();
    void DisableHighlight();
    void SetBadgeTargetTransform(Engine::Transform* t) { BadgeTargetTransform = t; }
    void UpdatePrice();
    void CheckUpgradeStatus();
    void UpdateFillImage();

    // ICooldownTarget
    std::string GetName() const override;
    // Null when the card has no image.
    Engine::ImagePtr GetSprite() const override;
    int32_t GetDuration() const override;

    std::string GetCardName() const override;
    bool CanPurchaseWithMoney() const override { return true; }
    int32_t RewardedCountToUnlock() const override;
    int32_t PriceValue() const override { return CurrentUpgradePrice; }
    bool TryPurchase() const override;
    void SetButtons() override;
    void PurchaseWithMoney() override;
    void PurchaseDirect() override;
    void OnRewardedFinished() override;
    void OnUnlockRewardedFinished() override;
    void OnClaimed() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnTimerStarted();
    void OnTimerFinished();
    void Report(const std::string& key, bool withRemaining);
    // The upgrade's level held to its reachable maximum, for display, fill and reports; 0 without
    // an upgrade.
    int32_t ShownLevel() const;
    std::shared_ptr<UpgradeBase> myUpgrade;
    // These four callbacks capture this card, while the upgrade can live longer. OnDestroy cuts
    // them so that no signal reaches a destroyed card.
    Engine::ScopedConnection textLink;
    Engine::ScopedConnection imageLink;
    Engine::ScopedConnection timerStartLink;
    Engine::ScopedConnection timerEndLink;
};

// An empty tag for cooldown card objects.
class CooldownCard : public Engine::Component {};

}  // namespace Game
