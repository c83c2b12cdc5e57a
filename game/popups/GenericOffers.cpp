/*
 * Builds special offers whose price mode and value can be set remotely, and pays them out when
 * claimed. An Offer method passes its gates, reads its settings, opens a popup through Show and
 * then writes the description. The reward sits in a callback that runs only at the claim, so it
 * carries its value by copy and looks up the managers at that moment. Most offers share one
 * throttle counter, which Awake must set up along with the table of names, pictures and
 * descriptions.
 */
#include "game/popups/GenericOffers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "engine/storage/Log.h"
#include "game/analytics/PublisherEvents.h"
#include "game/analytics/VantorParams.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/IGameFlow.h"
#include "game/core/Singleton.h"
#include "game/economy/ScoreManager.h"
#include "game/economy/StartUpgradeManager.h"
#include "game/level/ServiceLookup.h"
#include "game/popups/OfferPopups.h"
#include "game/popups/PopupHelpers.h"
#include "game/popups/PopupManager.h"
#include "game/remote/GeneralHelperRemote.h"
#include "game/remote/PublisherExtension.h"
#include "game/remote/RemoteKeys.h"

namespace Game {

namespace {

std::string_view SettingsKey(GenericOfferTypes type) {
    switch (type) {
        case GenericOfferTypes::StartWithScore:
            return RemoteKeys::GenericOfferStartWithScoreSettings;
        case GenericOfferTypes::StartUpgradeLevel:
            return RemoteKeys::GenericOfferStartUpgradeLevelValueSettings;
        case GenericOfferTypes::StartUpgradeIncome:
            return RemoteKeys::GenericOfferStartUpgradeIncomeValueSettings;
        case GenericOfferTypes::EndUpgradeShield:
            return RemoteKeys::GenericOfferEndUpgradeShieldValueSettings;
        case GenericOfferTypes::EndUpgradePower:
            return RemoteKeys::GenericOfferEndUpgradePowerValueSettings;
        case GenericOfferTypes::BonusFinished:
            return RemoteKeys::GenericOfferBonusFinishedSettings;
    }
    // Reached only by a value outside the listed kinds; the switch has no default, so compilers
    // can warn when a new kind is left out.
    return RemoteKeys::GenericOfferStartWithScoreSettings;
}

void Claimed(const char* offer) {
    VantorParams params;
    params.Set("offer", offer);
    PublisherEvents::VantorEvent("generic_offer_claimed", params, false);
}

StartUpgradeManager* StartUpgrades() {
    Engine::World* world = Engine::World::TryCurrent();
    return world ? world->Find<StartUpgradeManager>(true) : nullptr;
}

// The end-upgrade choice opens from this level on; below it an end-upgrade offer would pay nothing.
bool EndUpgradeChoiceCanOpen() {
    IGameFlow* gm = IGameFlow::Find();
    const ActiveSaveData* save = gm ? gm->ActiveSaveData() : nullptr;
    const int32_t level = save ? save->levelNumber : 0;
    // A missing game flow or save counts as level 0. The sum is made in 64 bits so the largest
    // level cannot overflow. With a limit of 5, a stored level of 4 is enough.
    return static_cast<int64_t>(level) + 1 >= PopupManager::OfferChoicePopupShowLevelNumber();
}

void GiveEndUpgrade(StartTypes type, int32_t levels, const char* eventName) {
    PopupManager* manager = PopupManager::Instance();
    OfferChoicePopup* choice = manager ? manager->OpenOfferChoice(false) : nullptr;
    // If the choice popup does not open, nothing is given and no claim is reported.
    if (!choice) return;
    // The popup is opened just to apply the levels by its own route, and is closed again before
    // the claim is reported.
    choice->Upgrade(type, levels);
    choice->OnPopupClosed();
    Claimed(eventName);
}

}  // namespace

GenericOffer::GenericOffer(std::string name, Engine::ImagePtr s, std::function<void()> claimAction,
                           bool rewarded)
    : offerName(std::move(name)), sprite(std::move(s)), isRewarded(rewarded) {
    // An empty callback is left out, because calling an empty std::function throws.
    if (claimAction) OnClaimedAction.push_back(std::move(claimAction));
}

int32_t GenericOfferController::ShowLevelCountRemote() {
    return PublisherExtension::GetRemoteInt(RemoteKeys::GenericOfferShowPerPlayedLevelCount, 0);
}

bool GenericOfferController::EnableFirstShow() {
    return PublisherExtension::GetRemoteBool(RemoteKeys::GenericOfferEnableFirstShow, false);
}

void GenericOfferController::Awake() {
    // If two entries name the same kind, the later one wins.
    for (const auto& bundle : offerBundleList) BundleDict[bundle.targetType] = bundle;
    // With the first show enabled the counter starts full, so the first gated request shows and
    // the next ShowLevelCountRemote ones are skipped; without it the first one is skipped.
    ShownOfferCount = EnableFirstShow() ? ShowLevelCountRemote() : -1;
}

bool GenericOfferController::PassThrottle() {
    // With a remote count of 2 and a start of -1, three requests are skipped while the counter
    // goes to 0, 1 and 2, and the fourth shows. After that two are skipped between shows. With a
    // count of 0 a reset counter lets each request pass.
    if (ShownOfferCount < ShowLevelCountRemote()) {
        ShownOfferCount += 1;
        return false;
    }
    // The turn is used up here, before the popup opens, and the counter is shared, so one kind of
    // offer also delays the other gated kinds.
    ShownOfferCount = 0;
    return true;
}

GenericOfferController::Settings GenericOfferController::ReadSettings(GenericOfferTypes type,
                                                                      int32_t fallbackValue) {
    Settings settings;
    // These defaults stand for whatever the remote list leaves out: only the starting score is
    // free, and the value is the caller's.
    settings.isFree = type == GenericOfferTypes::StartWithScore;
    settings.value = fallbackValue;
    const auto values = GeneralHelperRemote::SetRemoteVariables(SettingsKey(type), 2, "");
    // Entry 0 is a switch, on for anything above zero. Entry 1 is the value.
    if (auto it = values.find(0); it != values.end()) settings.isFree = it->second > 0.0f;
    if (auto it = values.find(1); it != values.end()) {
        // The fraction is cut off, so 3.9 gives 3. Infinity and NaN keep the caller's value. The
        // clamp is needed because converting an out-of-range float to an integer is undefined; its
        // upper bound is the largest float below 2^31.
        const float v = std::trunc(it->second);
        if (std::isfinite(v))
            settings.value = static_cast<int32_t>(std::clamp(v, -2147483648.0f, 2147483520.0f));
    }
    return settings;
}

int32_t GenericOfferController::BonusFinishedIncrease(int32_t targetValue, int32_t multiplier) {
    // Gives only what multiplying adds: 200 times 3 is 600, so the result is 400. A multiplier of
    // 1 gives 0, and a negative difference is raised to 0. The 64-bit product cannot overflow, and
    // the result is capped to fit 32 bits.
    const int64_t total = static_cast<int64_t>(targetValue) * static_cast<int64_t>(multiplier);
    const int64_t extra = std::max<int64_t>(0, total - static_cast<int64_t>(targetValue));
    return static_cast<int32_t>(std::min<int64_t>(extra, std::numeric_limits<int32_t>::max()));
}

SpecialOfferPopup* GenericOfferController::Show(GenericOfferTypes type, int32_t, std::function<void()> claim,
                                                bool isFree) {
    // Without a manager no popup can open, so callers must check the result for null.
    PopupManager* manager = PopupManager::Instance();
    if (!manager) return nullptr;
    // A kind missing from the table still gets its popup, with an empty name and the default
    // picture, and leaves a warning in the log.
    GenericOfferBundle bundle;
    if (auto it = BundleDict.find(type); it != BundleDict.end())
        bundle = it->second;
    else
        Engine::Log::Warning("generic offers: no bundle for kind " + std::to_string(static_cast<int>(type)));
    auto offer =
        std::make_shared<GenericOffer>(bundle.offerName, bundle.offerSprite, std::move(claim), isFree);
    return manager->OpenOfferPopupCentered2(offer);
}

void GenericOfferController::OfferStartWithScore(int32_t targetValue) {
    if (!PassThrottle()) return;
    const Settings s = ReadSettings(GenericOfferTypes::StartWithScore, targetValue);
    // A plain copy for the callback, which runs long after this method has returned.
    const int32_t v = s.value;
    SpecialOfferPopup* popup = Show(
        GenericOfferTypes::StartWithScore, v,
        [v] {
            // The score is granted through the manager's one-time offer, which is triggered with
            // the value and then closed.
            if (PopupManager* m = PopupManager::Instance())
                if (OneTimeSpecialOffer* once = m->GetOneTimeSpecialOffer()) {
                    once->Trigger(v);
                    once->ClosePopup();
                }
            Claimed("start_with_score");
        },
        s.isFree);
    if (popup)
        popup->ChangeDescription(BundleDict[GenericOfferTypes::StartWithScore].offerDescription +
                                 std::to_string(v));
}

void GenericOfferController::OfferStartUpgradeLevelValue(int32_t targetValue) {
    // This offer does not ask the throttle, so it neither waits for the shared counter nor moves
    // it.
    const Settings s = ReadSettings(GenericOfferTypes::StartUpgradeLevel, targetValue);
    const int32_t v = s.value;
    SpecialOfferPopup* popup = Show(
        GenericOfferTypes::StartUpgradeLevel, v,
        [v] {
            // Looked up at the claim, since the manager present when the popup opened may be gone
            // by then.
            if (StartUpgradeManager* m = StartUpgrades()) m->InstantUpgradeScoreLevel(v);
            Claimed("start_upgrade_level_value");
        },
        s.isFree);
    if (popup)
        popup->ChangeDescription("+" + std::to_string(v) +
                                 BundleDict[GenericOfferTypes::StartUpgradeLevel].offerDescription);
}

void GenericOfferController::OfferStartUpgradeIncomeValue(int32_t targetValue) {
    // Checked before the settings are read, so a skipped request does no further work.
    if (!PassThrottle()) return;
    const Settings s = ReadSettings(GenericOfferTypes::StartUpgradeIncome, targetValue);
    const int32_t v = s.value;
    SpecialOfferPopup* popup = Show(
        GenericOfferTypes::StartUpgradeIncome, v,
        [v] {
            if (StartUpgradeManager* m = StartUpgrades()) m->InstantUpgradeIncome(v);
            Claimed("start_upgrade_income_value");
        },
        s.isFree);
    // The value goes in front here: 3 gives "+3" followed by the description from the table.
    if (popup)
        popup->ChangeDescription("+" + std::to_string(v) +
                                 BundleDict[GenericOfferTypes::StartUpgradeIncome].offerDescription);
}

void GenericOfferController::OfferEndUpgradeShieldValue(int32_t targetValue) {
    // The level is tested before the throttle, so a request that comes too early does not use up a
    // turn of the shared counter.
    if (!EndUpgradeChoiceCanOpen()) return;
    if (!PassThrottle()) return;
    const Settings s = ReadSettings(GenericOfferTypes::EndUpgradeShield, targetValue);
    const int32_t v = s.value;
    SpecialOfferPopup* popup = Show(
        GenericOfferTypes::EndUpgradeShield, v,
        [v] { GiveEndUpgrade(StartTypes::Shield, v, "end_upgrade_shield_value"); }, s.isFree);
    if (popup)
        popup->ChangeDescription("+" + std::to_string(v) +
                                 BundleDict[GenericOfferTypes::EndUpgradeShield].offerDescription);
}

void GenericOfferController::OfferEndUpgradePowerValue(int32_t targetValue) {
    // Same order as for the shield, for the same reason: too low a level must not move the
    // counter.
    if (!EndUpgradeChoiceCanOpen()) return;
    if (!PassThrottle()) return;
    const Settings s = ReadSettings(GenericOfferTypes::EndUpgradePower, targetValue);
    const int32_t v = s.value;
    SpecialOfferPopup* popup = Show(
        GenericOfferTypes::EndUpgradePower, v,
        [v] { GiveEndUpgrade(StartTypes::Power, v, "end_upgrade_power_value"); }, s.isFree);
    if (popup)
        popup->ChangeDescription("+" + std::to_string(v) +
                                 BundleDict[GenericOfferTypes::EndUpgradePower].offerDescription);
}

SpecialOfferPopup* GenericOfferController::OfferBonusFinished(int32_t targetValue, int32_t multiplier) {
    // The caller's multiplier is the fallback, and the remote value replaces it in the reward and
    // the caption alike.
    const Settings s = ReadSettings(GenericOfferTypes::BonusFinished, multiplier);
    const int32_t m = s.value;
    const int32_t increase = BonusFinishedIncrease(targetValue, m);
    SpecialOfferPopup* popup = Show(
        GenericOfferTypes::BonusFinished, m,
        [increase] {
            // Adds the extra part alone. For 200 and a multiplier of 3 the text names 200$, the
            // button reads "Claim 3X", and the claim adds 400.
            if (ScoreManager* score = PopupHelpers::Score()) score->IncreaseScore(increase);
            Claimed("bonus_finished_claim");
        },
        s.isFree);
    if (!popup) return nullptr;
    popup->ChangeDescription(BundleDict[GenericOfferTypes::BonusFinished].offerDescription +
                             std::to_string(targetValue) + "$");
    // Both buttons get the caption, since the offer may be claimed by advert or directly. This
    // follows Show because the card must exist before its buttons can be renamed.
    if (OfferCard* card = popup->CurrentCard()) {
        const std::string caption = "Claim " + std::to_string(m) + "X";
        if (auto* b = card->RewardedButton()) b->ChangeButtonText(caption);
        if (auto* b = card->DirectButton()) b->ChangeButtonText(caption);
    }
    return popup;
}

}  // namespace Game
