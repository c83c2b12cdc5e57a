/*
 * Shows offers to the player and carries out what a claim or a refusal sets off. An offer reaches
 * a popup as an IPopupOffer; the popup fills its card or its own labels and buttons from it and
 * watches the score so that prices stay in step with the balance. In the mini popup a claim runs
 * the offer's claimed actions first and then raises an event whose handler closes the popup. The
 * close button works the other way round: the popup closes, then the declined actions run. The
 * offers themselves put their effect, such as a higher start level or an applied upgrade, into
 * those action lists.
 */
#include "game/popups/OfferPopups.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/math/Rounding.h"
#include "engine/storage/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/analytics/PublisherEvents.h"
#include "game/analytics/VantorParams.h"
#include "game/core/GeneralHelper.h"
#include "game/core/IGameFlow.h"
#include "game/core/Singleton.h"
#include "game/cosmetic/CosmeticData.h"
#include "game/cosmetic/SpecialOfferCostumeRoot.h"
#include "game/economy/IProgressSaveHost.h"
#include "game/economy/ScoreManager.h"
#include "game/economy/StartUpgradeButton.h"
#include "game/economy/UpgradeValues.h"
#include "game/level/ServiceLookup.h"
#include "game/popups/PopupHelpers.h"
#include "game/popups/PopupManager.h"
#include "game/presentation/effects/PlayFx.h"

namespace Game {

using namespace PopupHelpers;

// ---- special offer popup ----

void OfferPopupBase::SetUpgrade(std::shared_ptr<IPopupOffer> offer) {
    currentPopupOffer = std::move(offer);
    // Without a spawn root the card is placed directly under the popup's own transform.
    Engine::Transform* parent = spawnRoot.Get();
    if (!parent) parent = &GetTransform();
    Engine::GameObject* cardObject = Engine::Instantiate(offerCardTemplate, parent);
    OfferCard* card = cardObject ? cardObject->GetComponent<OfferCard>() : nullptr;
    if (!card) {
        Engine::Log::Error("offer popup: the card template '" + offerCardTemplate + "' has no offer card");
        // A prefab that exists but has no OfferCard is removed again, so no stray object stays
        // under the popup. The early return leaves the claim and score links unconnected.
        if (cardObject) Engine::Destroy(cardObject);
        return;
    }
    currentCard = card;
    // Connected before the card receives its offer, so a claim raised from then on closes the
    // popup.
    claimLink = card->OnOfferClaimed.Connect([this] { OnPopupClosed(); });
    card->SetOffer(currentPopupOffer);
    card->UpdatePurchaseButton();
    // The card is activated only after its offer and purchase button are set, so it does not
    // appear with the template's content.
    cardObject->SetActive(true);
    // From here on a score change refreshes the card, until UnregisterUpdateCard clears the links.
    WatchScore(scoreLinks, [this] { UpdateUpgradeCards(); });
}

void OfferPopupBase::UpdateUpgradeCards() {
    if (OfferCard* card = currentCard.Get()) card->UpdatePurchaseButton();
}

void OfferPopupBase::ChangeTitle(const std::string& title) {
    if (auto* l = titleTextField.Get()) l->SetText(title);
    if (auto* l = titleTextFieldShadow.Get()) l->SetText(title);
}

void OfferPopupBase::OnCloseButtonClicked() {
    // The local copy keeps the offer alive through the base class's closing, so its declined
    // actions can still be run afterwards.
    std::shared_ptr<IPopupOffer> offer = currentPopupOffer;
    PopupBase::OnCloseButtonClicked();
    if (offer) RunActions(offer->OnOfferDeclinedAction());
}

void OfferPopupBase::OnPopupClosed() {
    PopupBase::OnPopupClosed();
    // Both links are cut on closing, so neither a score change nor another claim on the old card
    // reaches this popup again.
    UnregisterUpdateCard();
    claimLink.Disconnect();
}

void SpecialOfferPopup::ChangeDescription(const std::string& desc) {
    if (Engine::Ui::Label* label = descriptionTextField.Get()) {
        // A blank text hides the label rather than showing an empty line. The popup's own label
        // takes precedence even then: the card is not asked to show or hide anything.
        if (Blank(desc)) {
            label->GetGameObject().SetActive(false);
        } else {
            label->GetGameObject().SetActive(true);
            label->SetText(desc);
        }
        return;
    }
    if (OfferCard* card = CurrentCard()) card->ChangeDescription(desc);
}

// ---- mini offer popup ----

void MiniOfferPopup::SetOffer(std::shared_ptr<IPopupOffer> offer) {
    currentPopupOffer = std::move(offer);
    // The popup listens to its own claim event, so OnClaimed closes it without calling
    // OnPopupClosed directly. The link has to exist before the buttons are wired up in SetCard.
    claimLink = OnOfferClaimed.Connect([this] { OnPopupClosed(); });
    SetCard();
    UpdatePurchaseButton();
    WatchScore(scoreLinks, [this] { UpdatePurchaseButton(); });
}

void MiniOfferPopup::SetCard() {
    if (!currentPopupOffer) return;
    ChangeUpgradeImage(currentPopupOffer->GetOfferSprite());
    ChangeUpgradeNameText(currentPopupOffer->GetOfferName());
    purchaseType = currentPopupOffer->GetRewardedPopupPurchaseType();
    if (auto* label = offerDurationTextField.Get()) {
        const int32_t duration = currentPopupOffer->GetDuration();
        // A duration of zero or less means no time limit is shown: the label is hidden and its
        // text left alone.
        label->GetGameObject().SetActive(duration > 0);
        if (duration > 0) label->SetText(TimeHelper::ConvertSecondsToTimerString(duration));
    }
    SetCardButtons();
}

PurchaseButtons MiniOfferPopup::Buttons() const {
    return {rewardedButton.Get(), unlockRewardButton.Get(), priceButton.Get(), normalButton.Get()};
}

// Call this only with an offer set, as SetCard does, because the offer is read here without a
// check. Of the three handlers, the first plays an advert, the second takes the price from the
// score and the third claims without a charge.
void MiniOfferPopup::SetCardButtons() {
    IsRewardedButtonTypeUnlock = purchaseType == RewardedPopupButtonPurchaseType::Multiple;
    hasButton = WirePurchaseButtons(Buttons(), purchaseType, currentWatchedRewardedCount,
                                    currentPopupOffer->GetRewardedCountToUnlock(),
                                    currentPopupOffer->CanPurchaseWithMoney(), links,
                                    {[this] { OnRewardedButtonPressed(); }, [this] { OnNormalPurchase(); },
                                     [this] { DirectPurchase(); }});
    RefreshAdvertButtons();
}

void MiniOfferPopup::RefreshAdvertButtons() {
    Game::RefreshAdvertButtons(Buttons());
}

// Only answers whether the price can be paid; nothing is spent here. A missing offer or score
// manager counts as not affordable.
bool MiniOfferPopup::TryPurchase() const {
    const ScoreManager* score = Score();
    return currentPopupOffer && score && score->CanAfford(currentPopupOffer->GetPurchaseMoneyAmount());
}

void MiniOfferPopup::UpdatePurchaseButton() {
    if (auto* b = priceButton.Get(); b && b->Button()) b->Button()->interactable = TryPurchase();
    if (auto* label = priceTextField.Get(); label && currentPopupOffer)
        label->SetText(std::to_string(currentPopupOffer->GetPurchaseMoneyAmount()));
}

void MiniOfferPopup::OnRewardedButtonPressed() {
    // One advert at a time: further presses are ignored until OnAdvertOver clears the flag.
    if (awaitingAdvert || !currentPopupOffer) return;
    IRewardedAds* ads = FindService<IRewardedAds>();
    if (!ads) {
        RefreshAdvertButtons();
        PlayFx::PlayHaptic(PlayFx::HapticType::Fail);
        Engine::Log::Info("rewarded offer '" + currentPopupOffer->GetOfferName() + "': " + NoAdvertCaption);
        return;
    }
    // Set before the advert starts. If the advert ended within the call, setting the flag
    // afterwards would undo OnAdvertOver and block every later press.
    awaitingAdvert = true;
    ads->PlayRewardedAd(std::make_shared<PurchaseAdReward<MiniOfferPopup>>(
        *this, "RW_" + (CurrentPopupOffer() ? CurrentPopupOffer()->GetOfferName() : std::string())));
}

void MiniOfferPopup::OnRewardedFinished() {
    // The offer is held locally because the actions and the claim below can close the popup. The
    // advert's own actions run before the claimed ones.
    std::shared_ptr<IPopupOffer> offer = currentPopupOffer;
    if (!offer) return;
    RunActions(offer->OnOfferRewardedFinishedAction());
    SendEvent("rw_mini_offer_claimed", "name", offer->GetOfferName());
    OnClaimed();
}

void MiniOfferPopup::OnUnlockRewardedFinished() {
    std::shared_ptr<IPopupOffer> offer = currentPopupOffer;
    if (!offer) return;
    currentWatchedRewardedCount += 1;
    // Counts the adverts still needed, never below zero. With 3 required, the first leaves 2, the
    // second 1 and the third 0, which claims the offer. A required count of 0 gives max(0, -1) = 0
    // and claims after the first advert.
    if (std::max(0, offer->GetRewardedCountToUnlock() - currentWatchedRewardedCount) == 0) {
        currentWatchedRewardedCount = 0;
        OnClaimed();
    }
    // This part runs after every unlock advert, the last one included. On the last, the claimed
    // actions have already run and the counter below is set to 0 because the count was reset.
    SendEvent("rw_mini_offer_unlock", "name", offer->GetOfferName());
    RunActions(offer->OnOfferUnlockRewardedEndAction());
    if (auto* b = unlockRewardButton.Get())
        b->ChangeCounter(currentWatchedRewardedCount, offer->GetRewardedCountToUnlock());
}

void MiniOfferPopup::OnUnlockRewardFailed() {
    PlayFx::PlayHaptic(PlayFx::HapticType::Fail);
}

void MiniOfferPopup::OnRewardedFailed() {
    PlayFx::PlayHaptic(PlayFx::HapticType::Fail);
}

void MiniOfferPopup::OnNormalPurchase() {
    std::shared_ptr<IPopupOffer> offer = currentPopupOffer;
    ScoreManager* score = Score();
    // The price is checked again at the click: the balance may have dropped since the refresh.
    if (!offer || !score || !TryPurchase()) {
        PlayFx::PlayHaptic(PlayFx::HapticType::Fail);
        UpdatePurchaseButton();
        return;
    }
    // The price is taken before the claimed actions run, so an action that reads the balance sees
    // it already reduced.
    score->DecreaseScore(offer->GetPurchaseMoneyAmount());
    OnClaimed();
    SendEvent("mini_offer_money_claimed", "name", offer->GetOfferName());
}

void MiniOfferPopup::DirectPurchase() {
    // Claims without touching the score. With no offer set, OnClaimed still raises the event and
    // so closes the popup, but no analytics event is sent.
    std::shared_ptr<IPopupOffer> offer = currentPopupOffer;
    OnClaimed();
    if (offer) SendEvent("mini_offer_direct_claimed", "name", offer->GetOfferName());
}

void MiniOfferPopup::OnClaimed() {
    // The actions come before the event: the event closes the popup, and the effect of the claim
    // should be in place by then.
    if (currentPopupOffer) RunActions(currentPopupOffer->OnOfferClaimedAction());
    OnOfferClaimed.Invoke();
}

void MiniOfferPopup::ChangeUpgradeImage(const Engine::ImagePtr& sprite) {
    // An offer without a sprite leaves the image as it was.
    if (auto* image = offerImage.Get(); image && sprite) image->sprite = sprite;
}

void MiniOfferPopup::ChangeUpgradeNameText(const std::string& text) {
    if (auto* label = offerNameTextField.Get()) label->SetText(text);
}

void MiniOfferPopup::OnCloseButtonClicked() {
    std::shared_ptr<IPopupOffer> offer = currentPopupOffer;
    PopupBase::OnCloseButtonClicked();
    if (offer) RunActions(offer->OnOfferDeclinedAction());
}

// The offer is kept after closing, so a reward method called later still finds it.
void MiniOfferPopup::OnPopupClosed() {
    PopupBase::OnPopupClosed();
    scoreLinks.Clear();
    claimLink.Disconnect();
}

// ---- offer choice popup ----

void OfferChoicePopup::SetUpgrade() {
    for (auto& ref : buttonList) {
        if (StartUpgradeButton* b = ref.Get()) {
            // A button is switched on before it is built. Empty entries in the list are skipped
            // here and in the other loops over it.
            b->GetGameObject().SetActive(true);
            b->Build();
        }
    }
    WatchScore(scoreLinks, [this] { UpdateUpgradeCards(); });
}

void OfferChoicePopup::UpdateUpgradeCards() {
    for (auto& ref : buttonList)
        if (StartUpgradeButton* b = ref.Get()) b->CheckChange();
}

void OfferChoicePopup::Upgrade(StartTypes targetType, int32_t value) {
    for (auto& ref : buttonList) {
        StartUpgradeButton* b = ref.Get();
        // Only the first button of the wanted type is upgraded; with no match nothing happens.
        if (b && b->startTypes == targetType) {
            b->Upgrade(value);
            return;
        }
    }
}

void OfferChoicePopup::OnPopupClosed() {
    PopupBase::OnPopupClosed();
    UnregisterUpdateCard();
}

// ---- the one-time special offer ----

void OneTimeSpecialOffer::Start() {
    // The action holds a Ref instead of a plain this pointer, so running it after the component is
    // gone does nothing.
    OnClaimedAction.push_back([self = Engine::Ref<OneTimeSpecialOffer>(this)] {
        if (OneTimeSpecialOffer* o = self.Get()) o->Trigger();
    });
    // The flag makes sure the value is scaled once only; a second pass would scale a number that
    // is already scaled. Without a game flow the authored value stays in use.
    if (!scaled) {
        scaled = true;
        // The value is 64 bits wide but the scaling takes 32, so it is clamped first: 3 stays 3,
        // while 3000000000 becomes 2147483647 instead of wrapping to a negative number.
        const int32_t authored = static_cast<int32_t>(std::clamp<int64_t>(
            value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
        if (IGameFlow* gm = IGameFlow::Find())
            value = GeneralHelper::ConvertToScaledScore(authored, *gm, false);
    }
}

void OneTimeSpecialOffer::OpenPopup() {
    // One popup at a time: while the earlier one is still referenced, another request is ignored.
    if (miniOfferPopup.Get()) return;
    PopupManager* manager = PopupManager::Instance();
    // The popup gets a ComponentOffer around this component, so its shared pointer owns the
    // wrapper and not the component. Without a manager the result is null and nothing is
    // remembered.
    MiniOfferPopup* popup =
        manager ? manager->OpenMiniOfferPopup(std::make_shared<ComponentOffer<OneTimeSpecialOffer>>(*this))
                : nullptr;
    miniOfferPopup = popup;
    popupClosedLink.Disconnect();
    // Forgotten as soon as it closes, however it closed: a closed popup is never closed again.
    if (popup) popupClosedLink = popup->OnClosed.Connect([this] { miniOfferPopup.Reset(); });
}

void OneTimeSpecialOffer::ClosePopup() {
    MiniOfferPopup* popup = miniOfferPopup.Get();
    // The reference and the link are dropped before closing, so the closed handler is not needed
    // to clear them. The declined actions belong to OnCloseButtonClicked, which is not called
    // here.
    miniOfferPopup.Reset();
    popupClosedLink.Disconnect();
    if (popup && popup->IsOpen()) popup->OnPopupClosed();
}

void OneTimeSpecialOffer::RaiseStartLevel(int32_t levels) {
    // The costume root is optional; the start level is raised with or without it.
    if (auto* root = FindService<SpecialOfferCostumeRoot>()) {
        root->Open();
        VantorCore::Singleton::Remove<SpecialOfferCostumeRoot>();
    }
    PlayFx::ButtonPurchase();
    UpgradeValues::ChangeCurrentExtraStartLevelValue(levels);
}

void OneTimeSpecialOffer::Trigger() {
    RaiseStartLevel(static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                             std::numeric_limits<int32_t>::max())));
}

// Uses the given number as it is: neither the component's value nor its scaling plays a part.
void OneTimeSpecialOffer::Trigger(int32_t targetValue) {
    RaiseStartLevel(targetValue);
}

// ---- other offers ----

UpgradePopupOffer::UpgradePopupOffer(std::shared_ptr<UpgradeBase> u) : upgrade(std::move(u)) {
    // The claim action captures this, so the offer must stay at its address and outlive any use of
    // the list.
    OnClaimed.push_back([this] { GetReward(); });
}

void UpgradePopupOffer::GetReward() {
    if (!upgrade) return;
    IProgressSaveHost* host = FindService<IProgressSaveHost>();
    // The upgrade is applied even without a save host, in which case it receives null for the
    // progress.
    upgrade->OnUpgraded(host ? host->SharedProgress().get() : nullptr);
    if (host) {
        // The upgrade comes first, then the current score is copied in, then the progress is
        // written, so one save holds both the upgrade and the matching balance.
        host->CopyScoreIntoProgress();
        (void)host->WriteProgress();
    }
}

TestPopupOffer::TestPopupOffer() {
    offerName = "Test Offer";
    duration = 40;
    rewardedPurchaseType = RewardedPopupButtonPurchaseType::None;
    rewardedCount = 3;
}

// Each call appends to the lists, so calling it twice logs every choice twice.
void TestPopupOffer::RegisterAction() {
    DeclineAction.push_back([] { Engine::Log::Info("<color=red>Declined</color>"); });
    ClaimAction.push_back([] { Engine::Log::Info("<color=green>Claimed</color>"); });
}

CosmeticPopupOffer::CosmeticPopupOffer(std::shared_ptr<CosmeticOfferRequest> r) : request(std::move(r)) {
    if (!request) return;
    preview = request->previewObject;
    // CosmeticData gives its store name and a sprite. Another kind of item gives only its cosmetic
    // name and leaves the sprite null; with no request or no item the default name stays.
    if (const auto* data = dynamic_cast<const CosmeticData*>(request->item)) {
        name = data->storeName;
        sprite = data->CosmeticSprite();
    } else if (request->item) {
        name = request->item->CosmeticName();
    }
}

}  // namespace Game
