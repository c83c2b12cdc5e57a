/*
 * Builds the upgrade buttons of the start and end panels and offers a revive paid for with an
 * advert. To follow the money, both panels use one helper that links their buttons to the score
 * events. Those links live in the panel's scoreLinks and are dropped when it is disabled or
 * destroyed, for the start panel also on Close. For a revive, a click hands the advert player a
 * reward object, which calls back into the controller when the advert pays out.
 */
#include "game/economy/StartUpgradeManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/Singleton.h"
#include "game/economy/EconomyServices.h"
#include "game/economy/IProgressSaveHost.h"
#include "game/economy/IUpgradeFeedback.h"
#include "game/economy/ScoreManager.h"
#include "game/economy/UpgradeValues.h"
#include "game/remote/PublisherExtension.h"
#include "game/remote/RemoteKeys.h"

namespace Game {

namespace {

// Builds each button and has it look again at its state whenever the money changes (it may become
// affordable, or stop being so). The links replace the previous ones.
void BuildAndWatchMoney(const std::vector<Engine::Ref<StartUpgradeButton>>& buttons,
                        Engine::Subscriptions& links) {
    links.Clear();
    ScoreManager* score = VantorCore::Singleton::Get<ScoreManager>();
    for (const auto& ref : buttons) {
        StartUpgradeButton* button = ref.Get();
        if (!button) continue;
        // Comes before the score check, so a button is built even when there is no ScoreManager;
        // it then has no money links.
        button->Build();
        if (!score) continue;
        // The handlers look the button up at each call, so one destroyed while the links live is
        // skipped.
        Engine::Ref<StartUpgradeButton> weak(button);
        auto check = [weak] {
            if (StartUpgradeButton* b = weak.Get()) b->CheckChange();
        };
        links += score->OnScoreIncreasedAction.Connect(check);
        links += score->OnScoreDecreasedAction.Connect(check);
    }
}

}  // namespace

int32_t StartUpgradeManager::ShowLevelNumber() {
    return PublisherExtension::GetRemoteInt(RemoteKeys::StartUpgradeShowLevelNumber, 2);
}

void StartUpgradeManager::Open() {
    if (Engine::GameObject* root = mainRoot.Get()) root->SetActive(true);
    BuildAndWatchMoney(startUpgradeButtonList, scoreLinks);
    IProgressSaveHost* host = FindEconomyService<IProgressSaveHost>();
    const auto save = host ? host->SharedProgress() : nullptr;
    // levelNumber counts from 0, the limit from 1: a saved 0 gives 1, below the default 2, and the
    // root is hidden again; a saved 1 gives 2 and it stays. Widening before the addition keeps the
    // largest level from overflowing.
    const int64_t levelShown = save ? static_cast<int64_t>(save->levelNumber) + 1 : 1;
    if (levelShown < ShowLevelNumber())
        if (Engine::GameObject* root = mainRoot.Get()) root->SetActive(false);
}

void StartUpgradeManager::Close() {
    if (Engine::GameObject* root = mainRoot.Get()) root->SetActive(false);
    scoreLinks.Clear();
}

bool StartUpgradeManager::IsShown() const {
    const Engine::GameObject* root = mainRoot.Get();
    return root && root->ActiveInHierarchy();
}

void StartUpgradeManager::OnDisable() {
    scoreLinks.Clear();
}

void StartUpgradeManager::OnDestroy() {
    scoreLinks.Clear();
}

// Skips empty refs; when two buttons share a kind, the earlier one in the list is used.
StartUpgradeButton* StartUpgradeManager::FirstOfKind(StartTypes type) const {
    for (const auto& ref : startUpgradeButtonList)
        if (StartUpgradeButton* b = ref.Get(); b && b->StartType() == type) return b;
    return nullptr;
}

// TurnRewarded comes last, so rewarded mode is what the grant leaves behind. Without a live Level
// button nothing happens.
void StartUpgradeManager::InstantUpgradeScoreLevel(int32_t increaseLevel) {
    if (StartUpgradeButton* b = FirstOfKind(StartTypes::Level)) {
        b->Upgrade(increaseLevel);
        b->TurnRewarded();
    }
}

void StartUpgradeManager::InstantUpgradeIncome(int32_t increaseLevel) {
    if (StartUpgradeButton* b = FirstOfKind(StartTypes::Income)) {
        b->Upgrade(increaseLevel);
        b->TurnRewarded();
    }
}

// Leaves scoreLinks alone, so buttons built here do not start to follow the money.
void EndUpgradeChoice::PostValues() {
    for (const auto& ref : buttonList)
        if (StartUpgradeButton* button = ref.Get()) button->Build();
}

void EndUpgradeChoice::SetUpgrade() {
    BuildAndWatchMoney(buttonList, scoreLinks);
}

void EndUpgradeChoice::OnEnable() {
    SetUpgrade();
}

void EndUpgradeChoice::OnDisable() {
    scoreLinks.Clear();
}

void EndUpgradeChoice::OnDestroy() {
    scoreLinks.Clear();
}

namespace {

// Reaches the controller through a Ref, so an outcome that arrives after the controller is gone
// does nothing. A failed or skipped advert grants nothing.
class ReviveAdReward final : public IAdReward {
public:
    explicit ReviveAdReward(ReviveController& c) : controller(&c) {}
    void OnReward() override {
        if (ReviveController* c = controller.Get()) c->OnReward();
    }
    void OnRewardFailed() override {}
    void OnRewardSkipped() override {}
    std::string GetRewardName() const override { return ReviveController::GetRewardName(); }
    float GetRewardAmount() const override { return ReviveController::GetRewardAmount(); }

private:
    Engine::Ref<ReviveController> controller;
};

}  // namespace

void ReviveController::Awake() {
    clickLink.Disconnect();
    if (Engine::Ui::Button* button = reviveButton.Get())
        clickLink = button->onClick.Connect([this] { OnButtonPressed(); });
}

void ReviveController::OnButtonPressed() {
    if (IRewardedAds* ads = FindEconomyService<IRewardedAds>()) {
        ads->PlayRewardedAd(std::make_shared<ReviveAdReward>(*this));
        return;
    }
    ReportMissingEconomyService("advert player", "a revive is not granted");
    if (IUpgradeFeedback* feedback = FindEconomyService<IUpgradeFeedback>())
        feedback->ShowNotice(StartUpgradeButton::NoAdvertText);
}

void ReviveController::OnReward() {
    UpgradeValues::OnReviveAction.Invoke();
}

}  // namespace Game
