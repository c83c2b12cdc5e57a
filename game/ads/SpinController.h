#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/economy/IAdReward.h"
#include "game/presentation/ISpinWheel.h"

namespace Engine {
class GameObject;
namespace Ui {
class Button;
class Label;
}  // namespace Ui
}  // namespace Engine

namespace Game {

// The win screen's multiplier meter: a needle sweeps over sectors worth x2, x3, x5, x3 and x2 while
// the label offers the level's money times the multiplier under it. Spinning stops the needle and
// plays a rewarded advert; watched to the end it pays the multiplied money on top of the level's
// and goes on to the next level. The skip button, shown after a moment, goes on without it.
class SpinController final : public Engine::Component, public ISpinWheel {
public:
    static constexpr const char* RewardName = "RW_Spin";
    static constexpr float SkipRevealSeconds = 3.0f;
    static constexpr float PayoutSeconds = 1.2f;

    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<Engine::GameObject> rotateRoot;
    float zRotateValueMax = 12.0f;
    float zRotateValueMin = -12.0f;
    Engine::Ref<Engine::Ui::Button> spinButton;
    Engine::Ref<Engine::Ui::Button> skipButton;
    Engine::Ref<Engine::Ui::Label> claimTextField;

    // The multiplier of a needle position; outside [0, 1) the previous one stays.
    static float MultiplierAt(float timer, float previous);
    // The money on offer: the multiplier times the level's money, rounded half to even, saturated.
    static int32_t Multiplied(float multiplier, int32_t levelScore);

    // ISpinWheel
    void Build(int32_t levelScore) override;
    void SetActive(bool active) override;

    void Close();
    void OnSpinButtonPressed();
    void OnSkipButtonPressed();
    void OnReward();
    void OnRewardFailed();
    void OnRewardSkipped();

    bool CanSpin() const { return canSpin; }
    float CurrentMultiplier() const { return currentMultiplier; }
    float Timer() const { return timer; }
    int32_t LevelScore() const { return levelScore; }
    // A payout is waiting for its moment.
    bool PayoutPending() const { return payoutPending; }
    // One frame of the needle.
    void Sweep(float deltaTime);

protected:
    void Start() override;
    void Update() override;

private:
    void Payout();
    void NextLevel();
    // While the meter is up its skip button is the way on; the win screens' own next buttons
    // would let the player leave with a payout still due.
    void HideOtherNextButtons();
    void RestoreOtherNextButtons();

    bool canSpin = false;
    int32_t levelScore = 0;
    float timer = 0;
    bool reverse = false;
    float currentMultiplier = 1.0f;
    int32_t valueContainer = 0;
    bool payoutPending = false;
    Engine::DelayedCall skipReveal;
    Engine::DelayedCall payout;
    std::vector<Engine::Ref<Engine::GameObject>> hiddenNextButtons;
};

}  // namespace Game
