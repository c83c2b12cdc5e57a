/*
 * Runs the multiplier meter from Build to the next level. Build arms the needle, Update moves it
 * through Sweep, and a press on spin or skip ends the run. Spin freezes the multiplier and asks
 * for an advert, whose outcome comes back through SpinReward, while skip moves on without one. The
 * shared switch is canSpin: the needle moves and a spin press counts only while it is set. A
 * granted reward is worked out at once but paid by a delayed Payout, after Close has hidden the
 * meter.
 */
#include "game/ads/SpinController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Time.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/ads/AdGates.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/EventKeys.h"
#include "game/analytics/PublisherEvents.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/IGameFlow.h"
#include "game/core/LevelManager.h"
#include "game/core/Singleton.h"
#include "game/cosmetic/LevelEndUIReciver.h"
#include "game/economy/ScoreManager.h"
#include "game/level/ServiceLookup.h"
#include "game/presentation/UIManager.h"

namespace Game {

namespace {

// The receiver handed to the ads manager: it reaches the meter through a weak handle, so a meter
// gone by the time the advert ends is simply not paid.
class SpinReward final : public IAdReward {
public:
    explicit SpinReward(SpinController& spin) : owner(&spin) {}
    void OnReward() override {
        if (SpinController* s = owner.Get()) s->OnReward();
    }
    void OnRewardFailed() override {
        if (SpinController* s = owner.Get()) s->OnRewardFailed();
    }
    void OnRewardSkipped() override {
        if (SpinController* s = owner.Get()) s->OnRewardSkipped();
    }
    std::string GetRewardName() const override { return SpinController::RewardName; }
    float GetRewardAmount() const override {
        // Without a meter there is no multiplier to report, so the amount falls back to a neutral
        // 1.
        const SpinController* s = owner.Get();
        return s ? s->CurrentMultiplier() : 1.0f;
    }

private:
    Engine::Ref<SpinController> owner;
};

void Show(const Engine::Ref<Engine::Ui::Button>& button, bool shown) {
    if (Engine::Ui::Button* b = button.Get()) b->GetGameObject().SetActive(shown);
}

}  // namespace

float SpinController::MultiplierAt(float t, float previous) {
    // Written as a negated test so that NaN, which fails any comparison, also keeps the previous
    // value.
    if (!(t >= 0.0f) || t >= 1.0f) return previous;
    // Five equal sectors, each owning its lower edge: 0.4 and 0.5 give x5, while 0.6 already gives
    // x3.
    if (t < 0.2f) return 2.0f;
    if (t < 0.4f) return 3.0f;
    if (t < 0.6f) return 5.0f;
    if (t < 0.8f) return 3.0f;
    return 2.0f;
}

int32_t SpinController::Multiplied(float multiplier, int32_t money) {
    // The product is formed in double, which holds any int32_t exactly. With x5 and 500000000 it
    // is 2500000000, which the clamp brings down to 2147483647 before the cast; casting it
    // unclamped would be undefined.
    const double v = std::nearbyint(static_cast<double>(multiplier) * static_cast<double>(money));
    return static_cast<int32_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

void SpinController::Start() {
    if (Engine::Ui::Button* spin = spinButton.Get()) spin->onClick.Connect([this] { OnSpinButtonPressed(); });
    if (Engine::Ui::Button* skip = skipButton.Get()) skip->onClick.Connect([this] { OnSkipButtonPressed(); });
}

void SpinController::SetActive(bool active) {
    // The hidden next buttons come back before the meter goes, so the win screens are left with a
    // way on.
    if (!active) RestoreOtherNextButtons();
    GetGameObject().SetActive(active);
}

void SpinController::Build(int32_t money) {
    if (Engine::GameObject* r = root.Get()) r->SetActive(true);
    levelScore = money;
    // The middle of the sweep lies in the x5 sector, so a level worth 100 opens with 500 on the
    // label.
    timer = 0.5f;
    canSpin = true;
    payoutPending = false;
    // A payout still waiting from an earlier Build is dropped; with the flag cleared too, the skip
    // button works again.
    payout.Cancel();
    Show(skipButton, false);
    if (Engine::Ui::Button* spin = spinButton.Get()) spin->interactable = true;
    skipReveal.Cancel();
    skipReveal = Invoke(SkipRevealSeconds, [this] { Show(skipButton, true); });
    HideOtherNextButtons();
    // A step of zero leaves the needle where it is but writes the label and the angle, so neither
    // shows old values until the next Update.
    Sweep(0.0f);
}

void SpinController::Update() {
    if (canSpin) Sweep(Engine::Time::DeltaTime());
}

void SpinController::Sweep(float dt) {
    // The timer moves one unit per second, so a pass from end to end takes about a second. From
    // 0.98 a frame of 0.05 gives 1.03: the direction turns, the multiplier stays at x2, and the
    // next such frame is back at 0.98.
    timer += reverse ? -dt : dt;
    if (timer >= 1.0f && !reverse) reverse = true;
    if (timer <= 0.0f && reverse) reverse = false;
    currentMultiplier = MultiplierAt(timer, currentMultiplier);
    if (Engine::Ui::Label* label = claimTextField.Get())
        label->SetText(std::to_string(Multiplied(currentMultiplier, levelScore)));
    if (Engine::GameObject* needle = rotateRoot.Get()) {
        // The timer may overshoot its ends, but the needle may not. With the default limits 0.5
        // gives -12 + 24 * 0.5 = 0 degrees.
        const float t = std::clamp(timer, 0.0f, 1.0f);
        Engine::Vec3 euler = needle->GetTransform().LocalEulerAngles();
        euler.z = zRotateValueMin + (zRotateValueMax - zRotateValueMin) * t;
        needle->GetTransform().SetLocalEulerAngles(euler);
    }
}

void SpinController::OnSpinButtonPressed() {
    if (!canSpin) return;  // one advert per meter
    // Cleared before the advert is requested, so Update no longer sweeps and currentMultiplier
    // stays as the player stopped it until OnReward reads it.
    canSpin = false;
    if (Engine::Ui::Button* spin = spinButton.Get()) spin->interactable = false;
    if (AdsManager* ads = AdsManager::Instance())
        ads->PlayRewardedAd(std::make_shared<SpinReward>(*this));
    else
        OnReward();
}

void SpinController::OnReward() {
    canSpin = false;
    // Fixed here so that the delayed Payout does not depend on the meter's later state: x3 on 150
    // stores 450.
    valueContainer = Multiplied(currentMultiplier, levelScore);
    PublisherEvents::VantorEvent(GenericEventKeys::Spin, std::nullopt, false);
    if (ScoreManager* score = VantorCore::Singleton::Get<ScoreManager>()) score->ResetLevelScore();
    payoutPending = true;
    // A second reward while one is still waiting restarts the delay instead of paying twice.
    payout.Cancel();
    payout = Invoke(PayoutSeconds, [this] { Payout(); });
    Close();
}

void SpinController::Payout() {
    payoutPending = false;
    if (ScoreManager* score = VantorCore::Singleton::Get<ScoreManager>()) {
        score->IncreaseScore(valueContainer);
        IGameFlow* game = IGameFlow::Find();
        ActiveSaveData* save = game ? game->ActiveSaveData() : nullptr;
        // A level played on its own keeps no progress; everything else keeps the money at once.
        const LevelManager* levels = game ? game->LevelManager() : nullptr;
        if (save && !(levels && levels->PlaySpecificLevel())) {
            // Read back after IncreaseScore, so that the save takes the score as it stands after
            // the payment.
            save->score = score->GameScore();
            game->SaveActiveData();
        }
    }
    // Outside the score check, so the game moves on even when there is no score manager to pay
    // into.
    NextLevel();
}

void SpinController::NextLevel() {
    if (auto* ui = FindService<VantorCore::BaseUIManager>()) ui->NextLevelButtonAction();
}

void SpinController::OnRewardFailed() {
    canSpin = false;
    NextLevel();
    Close();
}

void SpinController::OnRewardSkipped() {
    canSpin = false;
    NextLevel();
    Close();
}

void SpinController::OnSkipButtonPressed() {
    // The waiting Payout calls NextLevel itself, so a skip now would advance a second time.
    if (payoutPending) return;
    canSpin = false;
    NextLevel();
    IGameFlow* game = IGameFlow::Find();
    const ActiveSaveData* save = game ? game->ActiveSaveData() : nullptr;
    // The level number is read after NextLevel has run, and is 0 when there is no save.
    AdGates::PlayInterAdOnNextLevelButtonClicked(save ? save->levelNumber : 0);
    Close();
}

void SpinController::Close() {
    canSpin = false;
    // Keeps a late reveal from showing the skip button on a closed meter. The payout is left
    // running, because OnReward starts it just before calling Close.
    skipReveal.Cancel();
    if (Engine::GameObject* r = root.Get()) r->SetActive(false);
}

void SpinController::HideOtherNextButtons() {
    // Starts from an empty list, so a repeated Build does not record the same buttons twice.
    RestoreOtherNextButtons();
    UIManager* ui = FindService<UIManager>();
    if (!ui) return;
    auto hide = [this](Engine::Ui::Button* b) {
        // Only buttons that are showing are hidden and recorded, so the restore does not reveal
        // one that was already off.
        if (!b || !b->GetGameObject().ActiveSelf()) return;
        Engine::GameObject& go = b->GetGameObject();
        // A pill button's darker lip is a sibling of its own and goes with it.
        if (Engine::Transform* parent = go.GetTransform().Parent())
            for (Engine::Transform* child : parent->Children())
                if (child->GetGameObject().Name() == go.Name() + "Lip" &&
                    child->GetGameObject().ActiveSelf()) {
                    child->GetGameObject().SetActive(false);
                    hiddenNextButtons.emplace_back(&child->GetGameObject());
                }
        go.SetActive(false);
        hiddenNextButtons.emplace_back(&go);
    };
    hide(ui->nextLevelButton.Get());
    if (Engine::GameObject* progress = ui->progressRoot.Get())
        if (auto* panel = progress->GetComponentInChildren<LevelEndUIReciver>(true))
            hide(panel->nextButton.Get());
}

void SpinController::RestoreOtherNextButtons() {
    // The handles are weak: a button destroyed in the meantime is passed over.
    for (auto& ref : hiddenNextButtons)
        if (Engine::GameObject* go = ref.Get()) go->SetActive(true);
    hiddenNextButtons.clear();
}

}  // namespace Game
