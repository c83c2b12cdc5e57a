/*
 * Runs a purchase from the button press to the reward. CardBase wires the buttons, starts adverts
 * and counts the watched ones; money, a free claim and a finished advert then meet in the virtual
 * OnClaimed. OfferCard answers a claim by running the offer's actions, while UpgradeCard raises
 * the upgrade, saves, and either starts a countdown or redraws itself. Money is checked again and
 * taken before the claim, because the claim saves the balance or refreshes the price. Both cards
 * need their offer or upgrade set before their buttons are wired.
 */
#include "game/popups/Cards.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rounding.h"
#include "engine/storage/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/analytics/PublisherEvents.h"
#include "game/analytics/VantorParams.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/Singleton.h"
#include "game/economy/Chronometer.h"
#include "game/economy/IProgressSaveHost.h"
#include "game/economy/ScoreManager.h"
#include "game/economy/UpgradeManager.h"
#include "game/level/ServiceLookup.h"
#include "game/popups/PopupHelpers.h"
#include "game/popups/PopupManager.h"
#include "game/popups/PurchaseButtons.h"
#include "game/presentation/effects/PlayFx.h"
#include "game/presentation/sound/AudioManager.h"
#include "game/remote/GenericRemoteKeys.h"

namespace Game {

using namespace PopupHelpers;

namespace {

// Writes the live record after a purchase, with the balance as it now is.
ActiveSaveData* CardLiveSave() {
    // Null when there is no save host or the host holds no record, so callers that read it must
    // check. The pointer does not own the record.
    IProgressSaveHost* host = FindService<IProgressSaveHost>();
    return host ? host->SharedProgress().get() : nullptr;
}
void CardSaveProgress() {
    if (IProgressSaveHost* host = FindService<IProgressSaveHost>()) {
        // The score goes into the record before the write; otherwise the file would hold the new
        // purchase with the balance from before it was paid.
        host->CopyScoreIntoProgress();
        (void)host->WriteProgress();
    }
}

}  // namespace

ScoreManager* CardBase::Score() {
    // The qualifier is needed: a bare Score() here would find this member and call itself.
    return PopupHelpers::Score();
}

PurchaseButtons CardBase::Buttons() const {
    // Gathered afresh on each call because the references can go empty; a button the template
    // lacks comes out as null.
    return {rewardedButton.Get(), unlockRewardButton.Get(), priceButton.Get(), directButton.Get()};
}

void CardBase::SetButtons() {
    // The callbacks go through virtual methods, so the derived card's own payment and reporting
    // run although the wiring is done here. The offer or upgrade must be in place first, since the
    // unlock count and the money option are asked from it.
    hasButton = WirePurchaseButtons(Buttons(), purchaseType, currentWatchedRewardedCount, RewardedCountToUnlock(),
                                    CanPurchaseWithMoney(), links,
                                    {[this] { OnRewardedButtonPressed(); }, [this] { PurchaseWithMoney(); },
                                     [this] { PurchaseDirect(); }});
    RefreshAdvertButtons();
}

void CardBase::RefreshAdvertButtons() {
    Game::RefreshAdvertButtons(Buttons());
}

void CardBase::UpdatePurchaseButton() {
    PricePopupButton* b = priceButton.Get();
    if (!b) return;
    // Price and affordability come from the derived card. A finished button stays disabled even
    // when the balance would cover the price.
    if (auto* button = b->Button()) button->interactable = TryPurchase() && !b->IsFinished();
    if (auto* label = b->ButtonText()) label->SetText(std::to_string(PriceValue()));
}

void CardBase::OnRewardedButtonPressed() {
    // A second press while an advert is pending is ignored, so one advert cannot be asked for
    // twice.
    if (awaitingAdvert) return;
    IRewardedAds* ads = FindService<IRewardedAds>();
    if (!ads) {
        // Nothing is given away for an advert nobody can watch.
        RefreshAdvertButtons();
        PlayFailFx();
        Engine::Log::Info("rewarded offer '" + GetCardName() + "': " + NoAdvertCaption);
        return;
    }
    // Set before the call so that an outcome reported straight away can clear it; set afterwards,
    // it would stay on and block later presses.
    awaitingAdvert = true;
    ads->PlayRewardedAd(std::make_shared<PurchaseAdReward<CardBase>>(*this, GetCardName()));
}

void CardBase::OnUnlockRewardedFinished() {
    PlaySuccessFx("");
    // With three adverts needed, the first two leave 2 and 1 remaining, and the third brings 0 and
    // claims. A needed count of 0 claims on the first advert.
    currentWatchedRewardedCount += 1;
    if (GetRemainingAdCount() <= 0) {
        // Reset before the claim so that whatever the claim triggers already sees a new round. The
        // counter below then shows 0 again.
        currentWatchedRewardedCount = 0;
        OnUnlockRewardedClaimed();
        OnClaimed();
    }
    if (auto* b = unlockRewardButton.Get())
        b->ChangeCounter(currentWatchedRewardedCount, RewardedCountToUnlock());
}

void CardBase::OnUnlockRewardFailed() {
    // The watched count is left alone: a failed advert neither adds to the progress nor takes any
    // away.
    PlayFailFx();
    UpdateCard();
}

void CardBase::OnRewardedFailed() {
    PlayFailFx();
    UpdateCard();
}

void CardBase::OnClaimed() {
    PlaySuccessFx("");
    UpdateCard();
}

int32_t CardBase::GetRemainingAdCount() const {
    // Held at zero for the case that the needed count drops below the number already watched, for
    // example 4 watched and 3 needed.
    return std::max(0, RewardedCountToUnlock() - currentWatchedRewardedCount);
}

void CardBase::PlaySuccessFx(const std::string& targetClipKey) {
    if (Blank(targetClipKey)) return;
    if (AudioManager* audio = FindService<AudioManager>()) audio->PlaySfxAudio(targetClipKey);
    PlayFx::PlayHaptic(PlayFx::HapticType::Success);
}

void CardBase::PlayFailFx() {
    PlayFx::PlayHaptic(PlayFx::HapticType::Fail);
}

// ---- offer card ----

void OfferCard::SetOffer(std::shared_ptr<IPopupOffer> offer) {
    // The offer is stored and its purchase type read before SetButtons, which wires the buttons
    // from both. A null offer clears the stored one and stops there, leaving the widgets as they
    // were.
    SetCard();
    currentPopupOffer = std::move(offer);
    if (!currentPopupOffer) return;
    ChangeOfferImage(currentPopupOffer->GetOfferSprite());
    ChangeOfferNameText(currentPopupOffer->GetOfferName());
    purchaseType = currentPopupOffer->GetRewardedPopupPurchaseType();
    if (auto* label = offerDurationTextField.Get()) {
        const int32_t duration = currentPopupOffer->GetDuration();
        // Zero or a negative duration means there is no time to show, so the label is hidden. It
        // is switched on again when the next offer has one.
        label->GetGameObject().SetActive(duration > 0);
        if (duration > 0) label->SetText(TimeHelper::ConvertSecondsToTimerString(duration));
    }
    SetButtons();
}

void OfferCard::ChangeDescription(const std::string& desc) {
    Engine::Ui::Label* label = descriptionTextField.Get();
    if (!label) return;
    // A blank text hides the label instead of leaving an empty one; a later text brings it back,
    // also after DisableText.
    if (Blank(desc)) {
        label->GetGameObject().SetActive(false);
        return;
    }
    label->GetGameObject().SetActive(true);
    label->SetText(desc);
}

void OfferCard::DisableText() {
    if (auto* label = descriptionTextField.Get()) label->GetGameObject().SetActive(false);
}

void OfferCard::ChangeOfferImage(const Engine::ImagePtr& sprite) {
    // Without a sprite the picture already in the template stays.
    if (auto* image = offerImage.Get(); image && sprite) image->sprite = sprite;
}

void OfferCard::ChangeOfferNameText(const std::string& text) {
    if (auto* label = offerNameTextField.Get()) label->SetText(text);
}

bool OfferCard::CanPurchaseWithMoney() const {
    // Without an offer the queries here fall back to plain values: no money purchase, no adverts
    // needed, price 0 and no name.
    return currentPopupOffer && currentPopupOffer->CanPurchaseWithMoney();
}
int32_t OfferCard::RewardedCountToUnlock() const {
    return currentPopupOffer ? currentPopupOffer->GetRewardedCountToUnlock() : 0;
}
int32_t OfferCard::PriceValue() const {
    return currentPopupOffer ? currentPopupOffer->GetPurchaseMoneyAmount() : 0;
}
bool OfferCard::TryPurchase() const {
    const ScoreManager* score = Score();
    // Only asks whether the balance covers the price; the payment itself is made in
    // PurchaseWithMoney.
    return score && score->CanAfford(PriceValue());
}
std::string OfferCard::GetCardName() const {
    return currentPopupOffer ? currentPopupOffer->GetOfferName() : "";
}

void OfferCard::PurchaseWithMoney() {
    // The balance may have changed since the button was last refreshed.
    ScoreManager* score = Score();
    if (!score || !TryPurchase()) {
        PlayFailFx();
        UpdatePurchaseButton();
        return;
    }
    // Paid before the claim, so the actions and listeners that the claim runs see the reduced
    // balance.
    score->DecreaseScore(PriceValue());
    CardBase::PurchaseWithMoney();
    SendEvent("special_offer_claimed_with_money", "name", GetCardName());
}

void OfferCard::PurchaseDirect() {
    CardBase::PurchaseDirect();
    SendEvent("special_offer_direct_claimed", "name", GetCardName());
}

void OfferCard::OnRewardedFinished() {
    // Name and offer are held from before the claim, since its actions and listeners may give this
    // card another offer. The shared pointer also keeps the old offer alive until its own actions
    // have run.
    const std::string name = GetCardName();
    std::shared_ptr<IPopupOffer> offer = currentPopupOffer;
    CardBase::OnRewardedFinished();
    if (offer) RunActions(offer->OnOfferRewardedFinishedAction());
    SendEvent("rw_special_offer_claimed", "name", name);
}

void OfferCard::OnUnlockRewardedFinished() {
    std::shared_ptr<IPopupOffer> offer = currentPopupOffer;
    // When this was the last advert needed, the base call also makes the claim, so the offer's
    // claimed actions run before its unlock actions below.
    CardBase::OnUnlockRewardedFinished();
    SendEvent("rw_special_offer_unlock_claimed", "name", GetCardName());
    if (offer) RunActions(offer->OnOfferUnlockRewardedEndAction());
}

void OfferCard::OnClaimed() {
    std::shared_ptr<IPopupOffer> offer = currentPopupOffer;
    // The card is refreshed first, then the offer's actions run, and outside listeners hear of it
    // last, when the reward actions are done.
    CardBase::OnClaimed();
    if (offer) RunActions(offer->OnOfferClaimedAction());
    OnOfferClaimed.Invoke();
}

// ---- upgrade card ----

bool UpgradeCard::EnableRewardedButton() {
    return GenericRemoteKeys::EnableRewardedButtonForUpgrades();
}
bool UpgradeCard::EnablePriceButton() {
    return GenericRemoteKeys::EnablePriceButtonForUpgrades();
}
bool UpgradeCard::EnableNormalButton() {
    return GenericRemoteKeys::EnableNormalButtonForUpgrades();
}

void UpgradeCard::Awake() {
    // Both marks start hidden whatever the template says. CheckUpgradeStatus shows the first at
    // the top level, and EnableHighlight shows the second.
    if (auto* img = finishProgressImage.Get()) img->GetGameObject().SetActive(false);
    if (auto* img = highlightImage.Get()) img->GetGameObject().SetActive(false);
}

void UpgradeCard::OnDestroy() {
    // The upgrade copy outlives its cards: a menu rebuilds them, the copy stays.
    textLink.Disconnect();
    imageLink.Disconnect();
    timerStartLink.Disconnect();
    timerEndLink.Disconnect();
}

void UpgradeCard::SetUpgradeCard(std::shared_ptr<UpgradeBase> upgrade) {
    // The order matters. OnUpgradeInit runs before anything is read from the upgrade, the two
    // types are set before SetButtons uses them, and UpdatePrice precedes CheckUpgradeStatus,
    // which compares the balance with the price just stored.
    SetCard();
    myUpgrade = std::move(upgrade);
    if (!myUpgrade) return;
    myUpgrade->OnUpgradeInit();
    interactionType = myUpgrade->InteractionType();
    purchaseType = myUpgrade->RewardedPopupPurchaseType();
    textLink =
        myUpgrade->OnUpgradeTextChanged.Connect([this](const std::string& t) { ChangeUpgradeNameText(t); });
    imageLink =
        myUpgrade->OnUpgradeImageChanged.Connect([this](const std::string& s) { ChangeUpgradeImage(s); });
    // The connections above bring later changes; these direct calls fill in what the upgrade has
    // now.
    ChangeUpgradeImage(myUpgrade->UpgradeSprite());
    ChangeUpgradeNameText(myUpgrade->UpgradeText());
    UpdatePrice();
    CheckUpgradeStatus();
    UpdateFillImage();
    // Must come before the running clock is picked up below: it hides the timer button and
    // connects the timer's listeners, so doing it later would hide the clock again.
    SetButtons();
    // A temporary purchase still running (the menu was closed and opened again) shows its clock.
    if (PopupManager* manager = PopupManager::Instance())
        if (auto clock = manager->TimedUpgradeClock(myUpgrade->UpgradeKeyName()))
            if (auto* timer = timerButton.Get())
                timer->FollowTimer(static_cast<int32_t>(myUpgrade->UpgradeDuration()), clock);
}

void UpgradeCard::ChangeUpgradeImage(const std::string&) {
    // Upgrade pictures are drawn by the card's template; the name is kept by the upgrade.
}

int32_t UpgradeCard::ShownLevel() const {
    // A stored level above the reachable maximum is shown as the maximum: 12 with a maximum of 10
    // reads as 10. The stored level itself is not changed.
    return myUpgrade ? std::min(myUpgrade->UpgradeLevelContainer(), myUpgrade->MaxReachableLevel()) : 0;
}

void UpgradeCard::ChangeUpgradeNameText(const std::string& text) {
    if (auto* label = upgradeNameTextField.Get()) label->SetText(text);
    // The level is rewritten along with the name, so a text change from the upgrade refreshes both
    // labels.
    ChangeLevelText(std::to_string(ShownLevel()));
}

void UpgradeCard::ChangeLevelText(const std::string& text) {
    if (auto* label = upgradeLevelTextField.Get()) label->SetText(text);
}

void UpgradeCard::SetNormalButtonStatus(bool status) {
    // Holds until the next CheckUpgradeStatus, which sets the same flag from the balance.
    if (auto* b = directButton.Get(); b && b->Button()) b->Button()->interactable = status;
}

void UpgradeCard::EnableHighlight() {
    if (auto* img = highlightImage.Get()) img->GetGameObject().SetActive(true);
}
void UpgradeCard::DisableHighlight() {
    if (auto* img = highlightImage.Get()) img->GetGameObject().SetActive(false);
}

void UpgradeCard::UpdatePrice() {
    if (!myUpgrade) return;
    // The cost is worked out anew before it is read. It is then rounded once and stored, so the
    // shown, checked and charged prices are the same whole number; a cost of 12.4 is sold for 12.
    myUpgrade->CalculateCost();
    CurrentUpgradePrice = Engine::RoundToInt(myUpgrade->CurrentCost());
    if (auto* b = priceButton.Get()) b->ChangeButtonText(std::to_string(CurrentUpgradePrice));
}

bool UpgradeCard::TryPurchase() const {
    const ScoreManager* score = Score();
    // Compares with the stored price, so UpdatePrice has to run before this after a change of
    // level.
    return score && score->CanAfford(CurrentUpgradePrice);
}

void UpgradeCard::CheckUpgradeStatus() {
    if (!myUpgrade) return;
    if (auto* b = directButton.Get(); b && b->Button()) b->Button()->interactable = TryPurchase();
    const ActiveSaveData* save = CardLiveSave();
    // Without a saved entry there is no level to judge. Single purchases have no level steps to
    // finish, so they stop here too.
    if (!save || !myUpgrade->GetSave(*save) || myUpgrade->IsSinglePurchase()) return;
    const int32_t level = ShownLevel();
    // There are two limits. With a money limit of 5 and a reachable maximum of 8, the direct
    // button finishes at level 5, adverts can still raise the upgrade, and at 8 the advert button
    // finishes too and the finish mark replaces the level text.
    if (level >= myUpgrade->MaxLevelForMoney()) {
        if (auto* b = directButton.Get()) b->OnFinished();
        DisableHighlight();
        if (myUpgrade->UpgradeLevelContainer() >= myUpgrade->MaxReachableLevel()) {
            // Only the advert button that fits the purchase type is marked finished.
            if (purchaseType == RewardedPopupButtonPurchaseType::Multiple) {
                if (auto* b = unlockRewardButton.Get()) b->OnFinished();
            } else if (auto* b = rewardedButton.Get()) {
                b->OnFinished();
            }
            if (auto* img = finishProgressImage.Get()) img->GetGameObject().SetActive(true);
            if (auto* label = upgradeLevelTextField.Get()) label->GetGameObject().SetActive(false);
            DisableHighlight();
        }
    }
}

void UpgradeCard::UpdateFillImage() {
    Engine::Ui::Image* fill = fillImage.Get();
    if (!fill || !myUpgrade) return;
    // The full bar is the highest level the player can get to: all levels when adverts are on,
    // otherwise the money limit. Level 3 fills 0.375 of a maximum of 8 but 0.6 of a money limit of
    // 5.
    const int32_t top =
        EnableRewardedButton() ? myUpgrade->MaxReachableLevel() : myUpgrade->MaxLevelForMoney();
    // A limit of zero gives an empty bar instead of a division by zero. The clamp matters when
    // adverts have carried the level past the money limit.
    fill->fillAmount =
        top <= 0 ? 0.0f : std::clamp(static_cast<float>(ShownLevel()) / static_cast<float>(top), 0.0f, 1.0f);
}

void UpgradeCard::UpdateCard() {
    // First, because the affordability checks below read the stored price.
    UpdatePrice();
    CheckUpgradeStatus();
    UpdateFillImage();
    UpdatePurchaseButton();
    RefreshAdvertButtons();
}

void UpgradeCard::SetButtons() {
    CardBase::SetButtons();
    // Comes after the general wiring so that it has the last word: the money and free buttons go,
    // and the one advert button that fits the purchase type is shown.
    if (myUpgrade && myUpgrade->PurchaseByOnlyRewarded()) {
        Show(directButton.Get(), false);
        Show(priceButton.Get(), false);
        Show(rewardedButton.Get(), purchaseType == RewardedPopupButtonPurchaseType::Single);
        Show(unlockRewardButton.Get(), purchaseType == RewardedPopupButtonPurchaseType::Multiple);
    }
    Show(timerButton.Get(), false);
    // Dropped before a possible reconnect, so a card whose upgrade no longer has a timer stops
    // reacting to the button.
    timerStartLink.Disconnect();
    timerEndLink.Disconnect();
    const bool timed = interactionType == PopupButtonInteractionType::WithTimer;
    if (timed) {
        if (auto* timer = timerButton.Get()) {
            timerEndLink = timer->OnTimerFinishedAction.Connect([this] { OnTimerFinished(); });
            timerStartLink = timer->OnTimerStartedAction.Connect([this] { OnTimerStarted(); });
        }
    }
    // A timed upgrade shows how long it lasts in place of its level bar.
    if (auto* slider = sliderRootImage.Get()) slider->SetActive(!timed);
    if (auto* label = durationTextField.Get()) {
        label->GetGameObject().SetActive(timed);
        if (timed && myUpgrade)
            label->SetText(
                TimeHelper::ConvertSecondsToTimerString(static_cast<int32_t>(myUpgrade->UpgradeDuration())));
    }
}

void UpgradeCard::Report(const std::string& key, bool withRemaining) {
    VantorParams params;
    // Callers report after the claim, so this is the level the purchase led to.
    params.Set("new_upgrade_level", ShownLevel());
    params.Set("upgrade_name", myUpgrade ? myUpgrade->UpgradeText() : std::string());
    if (withRemaining) params.Set("remaining_count", GetRemainingAdCount());
    PublisherEvents::VantorEvent(key, params, false);
}

void UpgradeCard::PurchaseWithMoney() {
    // The shown price is what is paid, and only if the balance still covers it at the click.
    ScoreManager* score = Score();
    if (!myUpgrade || !score || !TryPurchase()) {
        PlayFailFx();
        UpdateCard();
        return;
    }
    // Taken before the claim, which saves the balance and, for an untimed upgrade, recalculates
    // the price. With 100 now and 120 for the next level, paying afterwards would charge 120.
    score->DecreaseScore(CurrentUpgradePrice);
    CardBase::PurchaseWithMoney();
    Report("upgrade_purchased_with_money", false);
}

void UpgradeCard::PurchaseDirect() {
    CardBase::PurchaseDirect();
    Report("upgrade_direct_claimed", false);
}

void UpgradeCard::OnRewardedFinished() {
    CardBase::OnRewardedFinished();
    Report("rw_upgrade_purchased", false);
}

void UpgradeCard::OnUnlockRewardedFinished() {
    CardBase::OnUnlockRewardedFinished();
    Report("rw_upgrade_unlock", true);
}

void UpgradeCard::OnClaimed() {
    CardBase::OnClaimed();
    DisableHighlight();
    if (!myUpgrade) return;
    // Changes the live record before it is saved, and the listeners are told only once the save
    // has been attempted.
    myUpgrade->OnUpgraded(CardLiveSave());
    CardSaveProgress();
    OnClaimAction.Invoke();
    if (interactionType == PopupButtonInteractionType::WithTimer) {
        const int32_t seconds = static_cast<int32_t>(myUpgrade->UpgradeDuration());
        std::shared_ptr<Chronometer> clock;
        if (PopupManager* manager = PopupManager::Instance())
            clock = manager->StartTimedUpgrade(myUpgrade, seconds);
        // With a manager the button follows the manager's clock, which goes on when the menu is
        // closed. Without one the button counts the seconds itself.
        if (auto* timer = timerButton.Get()) {
            if (clock)
                timer->FollowTimer(seconds, clock);
            else
                timer->StartTimer(seconds);
        }
    } else {
        // Needed although the base claim has already refreshed the card: that refresh ran before
        // OnUpgraded, with the old level and price. A timed card is refreshed when its clock ends.
        UpdateCard();
    }
}

int32_t UpgradeCard::RewardedCountToUnlock() const {
    return myUpgrade ? myUpgrade->RewardedCountToUnlock() : 0;
}

void UpgradeCard::OnTimerStarted() {
    Show(directButton.Get(), false);
    Show(rewardedButton.Get(), false);
    Show(unlockRewardButton.Get(), false);
    Show(timerButton.Get(), true);
}

void UpgradeCard::OnTimerFinished() {
    Show(directButton.Get(), EnablePriceButton());
    // An upgrade sold for adverts alone gets its advert button back even when the remote switch
    // for such buttons is off, since it has no other way to be bought.
    if (purchaseType == RewardedPopupButtonPurchaseType::Single) {
        Show(rewardedButton.Get(), EnableRewardedButton());
        if (myUpgrade && myUpgrade->PurchaseByOnlyRewarded()) {
            Show(directButton.Get(), false);
            Show(priceButton.Get(), false);
            Show(rewardedButton.Get(), true);
        }
    } else {
        Show(unlockRewardButton.Get(), EnableRewardedButton());
    }
    Show(timerButton.Get(), false);
    // The popup manager has taken the purchase back already (it owns the clock); without one the
    // card is the only owner left.
    if (!PopupManager::Instance() && myUpgrade) myUpgrade->RevertUpgrade();
    // Last, so that the level, price and fill are read after the purchase was taken back.
    UpdateCard();
}

std::string UpgradeCard::GetName() const {
    return myUpgrade ? myUpgrade->UpgradeText() : "";
}
Engine::ImagePtr UpgradeCard::GetSprite() const {
    return upgradeImage ? upgradeImage->sprite : nullptr;
}
int32_t UpgradeCard::GetDuration() const {
    return myUpgrade ? static_cast<int32_t>(myUpgrade->UpgradeDuration()) : 0;
}
std::string UpgradeCard::GetCardName() const {
    // Also names the advert request, and is taken from a different text than GetName, which
    // follows the displayed one.
    return myUpgrade ? myUpgrade->GetNameText() : "";
}

}  // namespace Game
