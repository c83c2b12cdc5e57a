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
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/economy/Chronometer.h"

namespace Game {

// A button inside a popup or card. It can be switched into a finished look (off, but keeping its
// colours) and back, it dips when pressed, and a rewarded one says so when no advert can be played.
class PopupButtonBase : public Engine::Component {
public:
    Engine::Ref<Engine::Ui::Button> button;
    Engine::Ref<Engine::Ui::Label> buttonText;
    std::vector<Engine::Ref<Engine::GameObject>> openOnFinished;
    std::vector<Engine::Ref<Engine::GameObject>> closeOnFinished;
    // Hidden while the button is unavailable (the advert badge of a rewarded button).
    std::vector<Engine::Ref<Engine::GameObject>> hideWhileUnavailable;
    Engine::Color DefaultDisableColor{0.78f, 0.78f, 0.78f, 0.5f};
    // How deep the button dips under a finger, as a share of its size.
    float pressDepth = 0.07f;

    Engine::Ui::Button* Button() const { return button.Get(); }
    Engine::Ui::Label* ButtonText() const { return buttonText.Get(); }

    virtual void ChangeButtonText(const std::string& text);
    virtual void OnButtonPressed() {}
    virtual void OnFinished();
    virtual void OnFinishedRevert();
    void SetDisableColor(bool sustainColor);
    bool IsFinished() const { return finished; }

    // Whether the button can be pressed now: active, interactable and not finished.
    bool IsUsable() const;
    // A rewarded button with no advert behind it: off, with `reason` as its caption, until an
    // advert is there again (then its own caption comes back).
    void SetUnavailable(bool unavailable, const std::string& reason);
    bool IsUnavailable() const { return unavailable; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    Engine::ScopedConnection clickLink;
    Engine::ScopedConnection downLink;
    Engine::ScopedConnection upLink;
    float pressAmount = 0.0f;  // 0 at rest, 1 fully dipped
    bool held = false;
    bool finished = false;
    bool unavailable = false;
    std::string ownCaption;
};

class RewardedButtonBase : public PopupButtonBase {};
class PricePopupButton : public PopupButtonBase {};
class DirectPopupButton : public PopupButtonBase {};
class DefaultPopupButton : public PopupButtonBase {};

// The multi-advert unlock button: shows how many adverts were watched of how many.
class UnlockRewardButton : public PopupButtonBase {
public:
    Engine::Ref<Engine::Ui::Label> counterTextField;
    virtual void OnLocked() {}
    virtual void OnUnlocked() {}
    void ChangeCounter(int32_t currentCount, int32_t maxCount);
};

// A button that counts a duration down on screen: "m:ss" and a fill of the remaining share, on a
// 0.1 s chronometer, finishing once.
class TimerPopupButtonBase : public PopupButtonBase {
public:
    Engine::Ref<Engine::Ui::Image> timerFillImage;
    Engine::Ref<Engine::Ui::Label> timerCounterTextField;

    Engine::Ui::Image* TimerFillImage() const { return timerFillImage.Get(); }
    Engine::Ui::Label* TimerCounterTextField() const { return timerCounterTextField.Get(); }
    Chronometer* CurrentChronometer() const { return currentChronometer.get(); }
    bool EnableTimer() const { return enableTimer; }
    int32_t TargetDuration() const { return targetDuration; }
    int32_t StartTime() const { return startTime; }
    float RemainingDuration() const { return remainingDuration; }

    Engine::Event<> OnTimerStartedAction;
    Engine::Event<> OnTimerFinishedAction;

    void OnFinished() override { PopupButtonBase::OnFinished(); }
    // The frame-driven variant of the count; no button of the game uses it.
    virtual void CountTimer();
    virtual void CountTimerWithChronometer(float currentTime);
    virtual void OnTimerFinished();
    // Starts a chronometer of its own (ticked by the popup manager, so it survives the popup).
    virtual void StartTimer(int32_t duration);
    // Shows a chronometer someone else owns, from its present time on.
    void FollowTimer(int32_t duration, std::shared_ptr<Chronometer> chronometer);

protected:
    void OnDestroy() override { tickLink.Disconnect(); }

private:
    void ShowRemaining(float elapsed);
    std::shared_ptr<Chronometer> currentChronometer;
    Engine::ScopedConnection tickLink;
    int32_t targetDuration = 0;
    int32_t startTime = 0;
    float remainingDuration = 0.0f;
    bool enableTimer = false;
};

class DefaultTimerButton : public TimerPopupButtonBase {};

}  // namespace Game
