/*
 * Declares popups that present an offer and the offer types they can present, joined by the
 * IPopupOffer interface. A popup asks the offer for its name, picture, price and purchase type,
 * and runs the action lists the offer hands out as pointers when the player claims, declines or
 * finishes an advert. Those lists live inside the offer or in an object it refers to, so popups
 * hold offers by shared pointer while they use them. Offers that are scene components are not
 * owned this way; ComponentOffer wraps one in a reference that may become empty. The popups keep
 * their event and score links as members and cut them when they close.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
#include "game/economy/StartTypes.h"
#include "game/economy/UpgradeBase.h"
#include "game/popups/Cards.h"
#include "game/popups/PopupBase.h"
#include "game/popups/PopupButtons.h"
#include "game/popups/PopupTypes.h"

namespace Game {

class StartUpgradeButton;
class CosmeticData;

// A popup hosting one offer card.
class OfferPopupBase : public PopupBase {
public:
    // Parent of the spawned card; when empty, the popup's own transform is used.
    Engine::Ref<Engine::Transform> spawnRoot;
    std::string offerCardTemplate;  // prefab of the OfferCard
    Engine::Ref<Engine::Ui::Label> titleTextField;
    // Drawn as a second copy of the title, so ChangeTitle gives both labels the same text. Either
    // label may be absent.
    Engine::Ref<Engine::Ui::Label> titleTextFieldShadow;

    std::shared_ptr<IPopupOffer> CurrentPopupOffer() const { return currentPopupOffer; }
    // Null until SetUpgrade has spawned a card, and also when the template had none.
    OfferCard* CurrentCard() const { return currentCard.Get(); }

    // Spawns a new card for the offer and does not remove an earlier one, so it is meant to be
    // called once for each opened popup.
    virtual void SetUpgrade(std::shared_ptr<IPopupOffer> offer);
    virtual void UpdateUpgradeCards();
    // Stops the score updates only; the link to the card's claim is cut separately in
    // OnPopupClosed.
    virtual void UnregisterUpdateCard() { scoreLinks.Clear(); }
    void ChangeTitle(const std::string& title);
    void OnPopupClosed() override;

protected:
    // Closes the popup and then runs the offer's declined actions, whereas a claim goes straight
    // to OnPopupClosed and never declines.
    void OnCloseButtonClicked() override;

private:
    std::shared_ptr<IPopupOffer> currentPopupOffer;
    // A Ref and not an owning pointer, so each use has to check for null.
    Engine::Ref<OfferCard> currentCard;
    Engine::ScopedConnection claimLink;
    Engine::Subscriptions scoreLinks;
};

// Adds a description to the single-card popup; title, card and closing come from the base class.
class SpecialOfferPopup : public OfferPopupBase {
public:
    Engine::Ref<Engine::Ui::Label> descriptionTextField;
    // The popup's own description label when it has one, else the card's.
    void ChangeDescription(const std::string& desc) override;
};

// The small popup of the one-time offer, carrying its own buttons.
class MiniOfferPopup : public PopupBase {
public:
    Engine::Ref<RewardedButtonBase> rewardedButton;
    Engine::Ref<UnlockRewardButton> unlockRewardButton;
    // UpdatePurchaseButton makes this button pressable only while the score covers the price, so
    // it can turn on and off while the popup is open.
    Engine::Ref<DefaultPopupButton> priceButton;
    Engine::Ref<DefaultPopupButton> normalButton;
    Engine::Ref<Engine::Ui::Image> offerImage;
    Engine::Ref<Engine::Ui::Label> offerNameTextField;
    Engine::Ref<Engine::Ui::Label> offerDurationTextField;
    Engine::Ref<Engine::Ui::Label> priceTextField;
    // Raised by OnClaimed after the offer's claimed actions have run. SetOffer connects the
    // popup's own closing to it, so other listeners should not count on the popup still being
    // open.
    Engine::Event<> OnOfferClaimed;

    RewardedButtonBase* RewardedButton() const { return rewardedButton.Get(); }
    UnlockRewardButton* GetUnlockRewardButton() const { return unlockRewardButton.Get(); }
    DefaultPopupButton* PriceButton() const { return priceButton.Get(); }
    DefaultPopupButton* NormalButton() const { return normalButton.Get(); }
    // True only for the Multiple purchase type, where several adverts unlock the offer instead of
    // one claiming it.
    bool IsRewardedButtonTypeUnlock = false;
    // Replaced by the offer's own type in SetCard, so the default counts only until an offer is
    // set.
    RewardedPopupButtonPurchaseType purchaseType = RewardedPopupButtonPurchaseType::Single;
    std::shared_ptr<IPopupOffer> CurrentPopupOffer() const { return currentPopupOffer; }
    int32_t WatchedRewardedCount() const { return currentWatchedRewardedCount; }

    // Fills the popup and connects its links; the button handlers do nothing useful before this
    // has been called with a valid offer.
    virtual void SetOffer(std::shared_ptr<IPopupOffer> offer);
    void UpdatePurchaseButton();
    // A check without side effects, used both for the button's state and again at the moment of
    // purchase.
    bool TryPurchase() const;
    void OnRewardedButtonPressed();
    // Called once for each finished unlock advert; it claims the offer only when the required
    // number is reached.
    void OnUnlockRewardedFinished();
    // Called when the one claiming advert was watched: a single call is enough to claim the offer.
    void OnRewardedFinished();
    void OnUnlockRewardFailed();
    void OnRewardedFailed();
    void OnNormalPurchase();
    void DirectPurchase();
    void ChangeUpgradeImage(const Engine::ImagePtr& sprite);
    void ChangeUpgradeNameText(const std::string& text);
    void OnPopupClosed() override;
    // Has to be called when an advert ends, whether or not it paid, since OnRewardedButtonPressed
    // ignores presses as long as the flag is set.
    void OnAdvertOver() { awaitingAdvert = false; }

protected:
    void OnCloseButtonClicked() override;

private:
    void SetCard();
    void SetCardButtons();
    // The common end of the advert, money and direct paths. It does not check payment, so each
    // caller must have settled that first.
    void OnClaimed();
    void RefreshAdvertButtons();
    // Shared, so handlers can take a local copy and go on using the offer while the popup closes.
    std::shared_ptr<IPopupOffer> currentPopupOffer;
    // Progress towards the offer's required number of adverts. It belongs to the popup and not to
    // the offer, and returns to 0 when the number is reached.
    int32_t currentWatchedRewardedCount = 0;
    bool hasButton = false;
    // True from the start of an advert until OnAdvertOver, so two quick presses cannot start two
    // adverts.
    bool awaitingAdvert = false;
    Engine::ScopedConnection claimLink;
    PurchaseButtons Buttons() const;
    PurchaseButtonLinks links;
    // Connected in SetOffer and cleared on closing, because the handler refers to this popup.
    Engine::Subscriptions scoreLinks;
};

// The end upgrades (shield, power) as start-upgrade buttons, after a level and for generic offers.
class OfferChoicePopup : public PopupBase {
public:
    std::vector<Engine::Ref<StartUpgradeButton>> buttonList;
    void SetUpgrade();
    // Passes the value to the first listed button of that type and ignores a type that no button
    // has.
    void Upgrade(StartTypes targetType, int32_t value);
    void UnregisterUpdateCard() { scoreLinks.Clear(); }
    void UpdateUpgradeCards();
    void OnPopupClosed() override;

private:
    Engine::Subscriptions scoreLinks;
};

// Before each run: one rewarded advert starts the run with a higher number level.
class OneTimeSpecialOffer : public Engine::Component, public IPopupOffer {
public:
    // Number of levels the claim adds to the start of the run. It is set as an authored number and
    // Start replaces it once by its scaled form, so code that reads it before and after Start can
    // see two numbers.
    int64_t value = 3;
    Engine::ImagePtr offerSprite;
    std::string offerName = "Start Boost";
    OfferActions OnDeclinedAction;
    // Start appends the action that raises the start level, so entries added before Start run
    // ahead of it.
    OfferActions OnClaimedAction;
    OfferActions OnRewardedFinishedAction;
    OfferActions OnUnlockedAction;

    int64_t Value() const { return value; }
    MiniOfferPopup* CurrentMiniOfferPopup() const { return miniOfferPopup.Get(); }
    // Does nothing while an earlier popup is still referenced.
    void OpenPopup();
    // Can be called at any time: with no popup, or one that is no longer open, it only clears the
    // reference and the link.
    void ClosePopup();
    void Trigger();
    void Trigger(int32_t targetValue);

    // The name shown is the amount itself, so a value of 3 reads "+3", and it changes once Start
    // has scaled the value.
    std::string GetOfferName() const override { return "+" + std::to_string(value); }
    Engine::ImagePtr GetOfferSprite() const override { return offerSprite; }
    OfferActions* OnOfferDeclinedAction() override { return &OnDeclinedAction; }
    OfferActions* OnOfferClaimedAction() override { return &OnClaimedAction; }
    OfferActions* OnOfferRewardedFinishedAction() override { return &OnRewardedFinishedAction; }
    OfferActions* OnOfferUnlockRewardedEndAction() override { return &OnUnlockedAction; }
    Engine::GameObject* GetMyGameObject() const override { return &GetGameObject(); }
    int32_t GetDuration() const override { return 0; }
    RewardedPopupButtonPurchaseType GetRewardedPopupPurchaseType() const override {
        // One finished advert claims the offer, which is why the unlock count below is 0 and no
        // money price is given.
        return RewardedPopupButtonPurchaseType::Single;
    }
    int32_t GetRewardedCountToUnlock() const override { return 0; }
    bool CanPurchaseWithMoney() const override { return false; }
    int32_t GetPurchaseMoneyAmount() const override { return 0; }

protected:
    void Start() override;

private:
    // The shared end of both Trigger forms, which differ only in where the number of levels comes
    // from.
    void RaiseStartLevel(int32_t levels);
    // Reset when the popup closes, which is what allows OpenPopup to open a new one.
    Engine::Ref<MiniOfferPopup> miniOfferPopup;
    Engine::ScopedConnection popupClosedLink;
    // Remembers that the value has been scaled, so that it happens at most once for this
    // component.
    bool scaled = false;
};

// A component offer handed to a popup: the popup holds this, never the component itself, and a
// component gone meanwhile answers as an empty offer.
template <class T>
class ComponentOffer final : public IPopupOffer {
public:
    explicit ComponentOffer(T& target) : target(&target) {}
    std::string GetOfferName() const override { return target ? target->GetOfferName() : ""; }
    Engine::ImagePtr GetOfferSprite() const override { return target ? target->GetOfferSprite() : nullptr; }
    // The action getters return null once the component is gone, so callers have to accept a null
    // list. The pointer leads into the component and should be used at once, not stored.
    OfferActions* OnOfferDeclinedAction() override {
        return target ? target->OnOfferDeclinedAction() : nullptr;
    }
    OfferActions* OnOfferClaimedAction() override {
        return target ? target->OnOfferClaimedAction() : nullptr;
    }
    OfferActions* OnOfferRewardedFinishedAction() override {
        return target ? target->OnOfferRewardedFinishedAction() : nullptr;
    }
    OfferActions* OnOfferUnlockRewardedEndAction() override {
        return target ? target->OnOfferUnlockRewardedEndAction() : nullptr;
    }
    Engine::GameObject* GetMyGameObject() const override {
        return target ? target->GetMyGameObject() : nullptr;
    }
    int32_t GetDuration() const override { return target ? target->GetDuration() : 0; }
    RewardedPopupButtonPurchaseType GetRewardedPopupPurchaseType() const override {
        // A missing component answers None, the type that asks for no advert, but it hands out no
        // claimed actions, so a claim then has no effect.
        return target ? target->GetRewardedPopupPurchaseType() : RewardedPopupButtonPurchaseType::None;
    }
    int32_t GetRewardedCountToUnlock() const override {
        return target ? target->GetRewardedCountToUnlock() : 0;
    }
    bool CanPurchaseWithMoney() const override { return target && target->CanPurchaseWithMoney(); }
    int32_t GetPurchaseMoneyAmount() const override { return target ? target->GetPurchaseMoneyAmount() : 0; }

private:
    // Checked anew in every getter, because the component may disappear between two calls while
    // the popup is open.
    Engine::Ref<T> target;
};

// An upgrade of the framework as an offer.
class UpgradePopupOffer final : public IPopupOffer {
public:
    explicit UpgradePopupOffer(std::shared_ptr<UpgradeBase> upgrade);
    // Copying is forbidden because the constructor stores an action that captures this: a copied
    // list would still act on the first object.
    UpgradePopupOffer(const UpgradePopupOffer&) = delete;
    UpgradePopupOffer& operator=(const UpgradePopupOffer&) = delete;
    // Already holds the action that calls GetReward, so running this list applies the upgrade.
    // Calling GetReward as well would apply it a second time.
    OfferActions OnClaimed;
    OfferActions RewardedFinishedAction;
    OfferActions OnOfferUnlockRewardedEnd;
    OfferActions OnDeclined;
    void GetReward();

    std::string GetOfferName() const override { return "Get Cashier For Vitamin Bar"; }
    Engine::ImagePtr GetOfferSprite() const override { return nullptr; }
    OfferActions* OnOfferDeclinedAction() override { return &OnDeclined; }
    OfferActions* OnOfferClaimedAction() override { return &OnClaimed; }
    OfferActions* OnOfferRewardedFinishedAction() override { return &RewardedFinishedAction; }
    OfferActions* OnOfferUnlockRewardedEndAction() override { return &OnOfferUnlockRewardedEnd; }
    Engine::GameObject* GetMyGameObject() const override { return nullptr; }
    int32_t GetDuration() const override { return 0; }
    RewardedPopupButtonPurchaseType GetRewardedPopupPurchaseType() const override {
        // The upgrade decides how it is claimed; without one the offer falls back to a single
        // advert, and its claim then changes nothing.
        return upgrade ? upgrade->RewardedPopupPurchaseType() : RewardedPopupButtonPurchaseType::Single;
    }
    int32_t GetRewardedCountToUnlock() const override {
        return upgrade ? upgrade->RewardedCountToUnlock() : 0;
    }
    bool CanPurchaseWithMoney() const override { return false; }
    int32_t GetPurchaseMoneyAmount() const override {
        return upgrade ? static_cast<int32_t>(upgrade->CurrentCost()) : 0;
    }

private:
    std::shared_ptr<UpgradeBase> upgrade;
};

// An offer configured on a scene object (the zone and fill offers of the framework).
class FillWaterPopupOffer : public Engine::Component, public IPopupOffer {
public:
    std::string offerName;
    Engine::ImagePtr offerSprite;
    int32_t duration = 0;
    RewardedPopupButtonPurchaseType rewardedPurchaseType = RewardedPopupButtonPurchaseType::Single;
    int32_t rewardedCount = 0;
    bool canPurchaseWithMoney = false;
    int32_t purchaseMoneyAmount = 0;
    // Empty until the code that sets up the offer adds its actions; the class itself gives a claim
    // no effect.
    OfferActions ClaimAction;
    OfferActions OnOfferUnlockRewardedEnd;
    OfferActions DeclineAction;

    std::string GetOfferName() const override { return offerName; }
    Engine::ImagePtr GetOfferSprite() const override { return offerSprite; }
    OfferActions* OnOfferDeclinedAction() override { return &DeclineAction; }
    OfferActions* OnOfferClaimedAction() override { return &ClaimAction; }
    // This getter and the next return the same list, so an action put there runs after a single
    // claiming advert and also after each unlock advert. Such an action must be able to run more
    // than once.
    OfferActions* OnOfferRewardedFinishedAction() override { return &OnOfferUnlockRewardedEnd; }
    OfferActions* OnOfferUnlockRewardedEndAction() override { return &OnOfferUnlockRewardedEnd; }
    Engine::GameObject* GetMyGameObject() const override { return &GetGameObject(); }
    int32_t GetDuration() const override { return duration; }
    RewardedPopupButtonPurchaseType GetRewardedPopupPurchaseType() const override {
        return rewardedPurchaseType;
    }
    int32_t GetRewardedCountToUnlock() const override { return rewardedCount; }
    bool CanPurchaseWithMoney() const override { return canPurchaseWithMoney; }
    int32_t GetPurchaseMoneyAmount() const override { return purchaseMoneyAmount; }
};

class NewZonePopupOffer : public FillWaterPopupOffer {
public:
    // Changes the amount only; whether money is accepted at all is still decided by
    // canPurchaseWithMoney.
    void SetPurchaseMoneyAmount(int32_t amount) { purchaseMoneyAmount = amount; }
};

// An offer with fixed values whose choices are only logged, and only after RegisterAction has been
// called, as the constructor adds no actions.
class TestPopupOffer : public FillWaterPopupOffer {
public:
    TestPopupOffer();
    void RegisterAction();
};

// The level's cosmetic reward as an offer.
class CosmeticPopupOffer final : public IPopupOffer {
public:
    explicit CosmeticPopupOffer(std::shared_ptr<CosmeticOfferRequest> request);
    std::string GetOfferName() const override { return name; }
    Engine::ImagePtr GetOfferSprite() const override { return sprite; }
    OfferActions* OnOfferDeclinedAction() override { return &declined; }
    // Returns the request's own list, not a copy, so actions added to the request after this offer
    // was built still run on a claim. Without a request it returns null.
    OfferActions* OnOfferClaimedAction() override { return request ? &request->OnClaimedAction : nullptr; }
    OfferActions* OnOfferRewardedFinishedAction() override { return &rewarded; }
    OfferActions* OnOfferUnlockRewardedEndAction() override { return &unlocked; }
    Engine::GameObject* GetMyGameObject() const override { return preview.Get(); }
    int32_t GetDuration() const override { return 0; }
    RewardedPopupButtonPurchaseType GetRewardedPopupPurchaseType() const override {
        return RewardedPopupButtonPurchaseType::Single;
    }
    int32_t GetRewardedCountToUnlock() const override { return 0; }
    bool CanPurchaseWithMoney() const override { return false; }
    int32_t GetPurchaseMoneyAmount() const override { return 0; }

private:
    // Shared ownership keeps the claimed list, to which this class hands out a pointer, alive as
    // long as the offer.
    std::shared_ptr<CosmeticOfferRequest> request;
    // Stays as the shown name when there is no request or the request has no item.
    std::string name = "Null";
    Engine::ImagePtr sprite;
    // Does not own the preview object, so GetMyGameObject can return null.
    Engine::Ref<Engine::GameObject> preview;
    OfferActions declined;
    OfferActions rewarded;
    OfferActions unlocked;
};

}  // namespace Game
