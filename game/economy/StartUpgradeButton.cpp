/*
 * Runs one upgrade button that sells a level for money or, when the balance falls short, for a
 * rewarded advert. Build has to run before clicks have an effect: it creates the upgrade logic,
 * hands it the save record and curves, and subscribes to purchases. A click enters OnUpgrade,
 * which pays at once or starts an advert whose outcome returns through ButtonAdReward. Both paths
 * end in Upgrade, which raises the level, saves and announces the purchase, and that announcement
 * makes the subscribed buttons compare their prices with the balance again.
 */
#include "game/economy/StartUpgradeButton.h"

#include "engine/core/GameObject.h"
#include "engine/math/Rounding.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/Singleton.h"
#include "game/economy/EconomyServices.h"
#include "game/economy/IProgressSaveHost.h"
#include "game/economy/IUpgradeFeedback.h"
#include "game/economy/ScoreManager.h"
#include "game/economy/UpgradeValues.h"

namespace Game {

namespace {

void SetShown(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool shown) {
    for (const auto& ref : objects)
        if (Engine::GameObject* go = ref.Get()) go->SetActive(shown);
}

// Forwards an advert's outcome to its button, if the button is still there when the advert ends.
class ButtonAdReward final : public IAdReward {
public:
    // The name is copied now so that it can still be given after the button is gone.
    explicit ButtonAdReward(StartUpgradeButton& button) : button(&button), name(button.GetRewardName()) {}
    void OnReward() override {
        if (StartUpgradeButton* b = button.Get()) b->OnReward();
    }
    void OnRewardFailed() override {
        if (StartUpgradeButton* b = button.Get()) b->OnRewardFailed();
    }
    void OnRewardSkipped() override {
        if (StartUpgradeButton* b = button.Get()) b->OnRewardSkipped();
    }
    std::string GetRewardName() const override { return name; }
    float GetRewardAmount() const override {
        const StartUpgradeButton* b = button.Get();
        return b ? b->GetRewardAmount() : 0.0f;
    }

private:
    Engine::Ref<StartUpgradeButton> button;
    std::string name;
};

}  // namespace

void StartUpgradeButton::Awake() {
    ConnectClick();
}

// At creation, and again at a build in case the button was given its target after creation.
void StartUpgradeButton::ConnectClick() {
    Engine::Ui::Button* button = targetButton.Get();
    // Already linked to this very button: connecting again, as Awake followed by Build would,
    // could make one click run OnUpgrade twice.
    if (!button || (clickLink.Connected() && clickTarget.Get() == button)) return;
    clickLink.Disconnect();
    clickTarget = button;
    clickLink = button->onClick.Connect([this] { OnUpgrade(); });
}

void StartUpgradeButton::OnDisable() {
    SetShown(disableOnBuild, false);
    if (Engine::Component* idle = animator.Get()) idle->SetEnabled(false);
    // The click link stays until OnDestroy, but purchases are followed again only after another
    // Build.
    purchasedLink.Disconnect();
}

void StartUpgradeButton::OnDestroy() {
    purchasedLink.Disconnect();
    // The click handler captures this, so it must not outlive the component.
    clickLink.Disconnect();
}

void StartUpgradeButton::Build() {
    ConnectClick();
    SetShown(disableOnBuild, false);
    if (Engine::Component* idle = animator.Get()) idle->SetEnabled(true);
    // Created once and kept; later builds only refresh its record and curves.
    if (!currentUpgrade) currentUpgrade = StartUpgradeBase::Create(startTypes);
    if (!currentUpgrade) return;
    IProgressSaveHost* host = FindEconomyService<IProgressSaveHost>();
    if (!host) ReportMissingEconomyService("progress save host", "start upgrades cannot be bought");
    currentUpgrade->SetSave(host ? host->SharedProgress() : nullptr);
    currentUpgrade->Build(valueCurve, priceCurve);
    // Overrides go in before the value is posted and the price checked, since both are read from
    // these curves.
    currentUpgrade->SetCurve();
    currentUpgrade->SetUpgradedValue();
    CheckChange();
    // Clears a wait left from before this build, otherwise OnUpgrade would go on ignoring clicks.
    awaitingAdvert = false;
    // Nothing can be bought without a progress record to keep it in.
    SetPurchaseEnabled(currentUpgrade->Save() != nullptr);
    ShowTexts();
    purchasedLink.Disconnect();
    purchasedLink = UpgradeValues::OnStartUpgradePurchased.Connect([this] { UpdateButton(); });
}

void StartUpgradeButton::SetPurchaseEnabled(bool enabled) {
    if (Engine::Ui::Button* button = targetButton.Get()) button->interactable = enabled;
    // Shown exactly while purchases are off.
    if (Engine::GameObject* root = disableRoot.Get()) root->SetActive(!enabled);
}

void StartUpgradeButton::ShowTexts() {
    if (Engine::Ui::Label* price = upgradePriceTextField.Get())
        price->SetText(std::to_string(GetPrice()) + priceSuffix);
    // Saved levels start at 0, so a new player sees "Level 1".
    if (Engine::Ui::Label* level = upgradeLevelTextField.Get())
        level->SetText("Level " + std::to_string(GetLevel() + 1));
}

void StartUpgradeButton::UpdateButton() {
    CheckChange();
    ShowTexts();
}

int32_t StartUpgradeButton::GetPrice() const {
    if (!currentUpgrade) return 0;
    // Level 1 with 4 advert levels gives 1 - 4 + 1 = -2, which is read as index 0.
    const int32_t index = std::max(0, currentUpgrade->GetPrice(GetLevel()));
    return Engine::RoundToInt(priceCurve ? priceCurve->Evaluate(static_cast<float>(index)) : 0.0f);
}

void StartUpgradeButton::CheckChange() {
    const ScoreManager* score = VantorCore::Singleton::Get<ScoreManager>();
    // A missing ScoreManager counts as being unable to pay, so the button offers the advert.
    if (score && score->GameScore() >= GetPrice())
        TurnPrice();
    else
        TurnRewarded();
}

void StartUpgradeButton::TurnPrice() {
    isRewarded = false;
    SetShown(openOnRewarded, false);
    SetShown(closeOnRewarded, true);
}

void StartUpgradeButton::TurnRewarded() {
    SetShown(openOnRewarded, true);
    SetShown(closeOnRewarded, false);
    // Hidden first because PrepareExtraText only ever shows it; without this, a label from an
    // earlier, higher count would stay up.
    if (Engine::GameObject* root = extraRoot.Get()) root->SetActive(false);
    if (currentUpgrade)
        currentUpgrade->PrepareExtraText(extraRoot.Get(), extraRewardedTextField.Get(), prefixForExtra,
                                         suffixForExtra);
    isRewarded = true;
}

bool StartUpgradeButton::SaveProgress() {
    IProgressSaveHost* host = FindEconomyService<IProgressSaveHost>();
    return host && host->WriteProgress();
}

void StartUpgradeButton::OnUpgrade() {
    if (!currentUpgrade || awaitingAdvert || !currentUpgrade->Save()) return;
    if (isRewarded) {
        IRewardedAds* ads = FindEconomyService<IRewardedAds>();
        if (!ads) {
            ReportMissingEconomyService("advert player", "rewarded upgrades are not granted");
            if (IUpgradeFeedback* feedback = FindEconomyService<IUpgradeFeedback>())
                feedback->ShowNotice(NoAdvertText);
            return;
        }
        // Set before the advert starts, so an outcome delivered from within PlayRewardedAd is not
        // overwritten afterwards.
        awaitingAdvert = true;
        SetPurchaseEnabled(false);
        ads->PlayRewardedAd(std::make_shared<ButtonAdReward>(*this));
        return;
    }
    const int32_t price = GetPrice();
    ScoreManager* score = VantorCore::Singleton::Get<ScoreManager>();
    // The balance may have changed since the mode was last chosen, so it is checked again; if it
    // falls short, nothing is bought and CheckChange below switches to the advert.
    if (score && score->GameScore() >= price) {
        score->DecreaseScore(price);
        if (IProgressSaveHost* host = FindEconomyService<IProgressSaveHost>()) {
            // The balance is kept in ScoreManager, so it is copied into the record before the
            // write; otherwise the old balance would be saved. Upgrade writes again with the new
            // level.
            host->CopyScoreIntoProgress();
            host->WriteProgress();
        }
        Upgrade(1);
    }
    CheckChange();
}

void StartUpgradeButton::Upgrade(int32_t value) {
    if (!currentUpgrade) return;
    // The level rises first because the labels, the save and the report that follow all depend on
    // it.
    currentUpgrade->Upgrade(value);
    ShowTexts();
    IUpgradeFeedback* feedback = FindEconomyService<IUpgradeFeedback>();
    if (feedback) feedback->PlayPurchaseEffect();
    SaveProgress();
    UpgradeValues::OnStartUpgradePurchased.Invoke();
    if (feedback) feedback->ReportStartUpgrade("start_upgrade_purchased", GetLevel(), startTypes);
    OnUpgradeApplied.Invoke(*this, value);
}

void StartUpgradeButton::OnReward() {
    if (!currentUpgrade) return;
    awaitingAdvert = false;
    SetPurchaseEnabled(currentUpgrade->Save() != nullptr);
    // The advert count rises before Upgrade so that the price text and the save include it. At
    // level 5 with 2 advert levels, a reward of 2 leaves the price index at 4: 5 - 2 + 1 before, 7
    // - 4 + 1 after.
    const int32_t count = currentUpgrade->ApplyRewardedUpgradeCount();
    // A remote count below 2, even 0 or less, still grants one level.
    Upgrade(count < 2 ? 1 : count);
    // Upgrade has already sent its own report, so an advert purchase is reported under both names.
    if (IUpgradeFeedback* feedback = FindEconomyService<IUpgradeFeedback>())
        feedback->ReportStartUpgrade("rw_start_upgrade_purchased", GetLevel(), startTypes);
}

// A failed or skipped advert changes nothing; the button stays in rewarded mode.
void StartUpgradeButton::OnRewardFailed() {
    awaitingAdvert = false;
    SetPurchaseEnabled(currentUpgrade && currentUpgrade->Save() != nullptr);
}

void StartUpgradeButton::OnRewardSkipped() {
    // Skipping ends the wait just as a failure does, and no level is granted.
    OnRewardFailed();
}

}  // namespace Game
