/*
 * Gives popup buttons their press dip, their finished and unavailable states, and an optional
 * countdown. Pointer events only set a flag, which Update turns into a scale. Finished and
 * unavailable are separate flags that both switch the button off, so leaving one state checks the
 * other before switching it on. For the countdown, StartTimer makes a chronometer and hands it to
 * FollowTimer; its ticks then pass through CountTimerWithChronometer to the display and, when the
 * time is up, to OnTimerFinished.
 */
#include "game/popups/PopupButtons.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rounding.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/popups/PopupManager.h"

namespace Game {

void PopupButtonBase::Awake() {
    Engine::Ui::Button* b = button.Get();
    // An assigned button wins; otherwise one on the same object is used. With neither, no links
    // are made and IsUsable stays false until a button is assigned.
    if (!b) {
        b = GetComponent<Engine::Ui::Button>();
        button = b;
    }
    if (!b) return;
    // Read before OnFinished can replace it with white, so that SetDisableColor has the original
    // to put back.
    DefaultDisableColor = b->colors.disabled;
    clickLink = b->onClick.Connect([this] { OnButtonPressed(); });
    downLink = b->onPointerDown.Connect([this] { held = true; });
    upLink = b->onPointerUp.Connect([this] { held = false; });
}

void PopupButtonBase::Update() {
    // The dip follows the finger on real time, so a paused game's buttons still answer.
    const float step = Engine::Time::UnscaledDeltaTime() / 0.08f;
    // A button that stops being usable while held rises again without waiting for the finger to
    // lift.
    const float target = held && IsUsable() ? 1.0f : 0.0f;
    if (pressAmount == target) return;
    // A full dip takes 0.08 seconds. A frame of 0.016 seconds moves it by 0.2, which at a depth of
    // 0.07 gives a scale of 0.986. The min and max land exactly on the target, so the equality
    // test above can stop the work.
    pressAmount =
        target > pressAmount ? std::min(target, pressAmount + step) : std::max(target, pressAmount - step);
    GetTransform().SetLocalScale(Engine::Vec3(1.0f - pressDepth * pressAmount));
}

void PopupButtonBase::OnDisable() {
    // The release may not be heard while the button is disabled, so the press is forgotten here
    // and the button comes back at full size.
    held = false;
    pressAmount = 0.0f;
    GetTransform().SetLocalScale(Engine::Vec3(1.0f));
}

void PopupButtonBase::ChangeButtonText(const std::string& text) {
    ownCaption = text;
    // While unavailable the label holds the reason, so the new text is only stored; SetUnavailable
    // shows it when the button comes back.
    if (unavailable) return;
    if (Engine::Ui::Label* label = buttonText.Get()) label->SetText(text);
}

void PopupButtonBase::SetDisableColor(bool sustainColor) {
    Engine::Ui::Button* b = button.Get();
    if (!b) return;
    b->colors.disabled = sustainColor ? Engine::Colors::White : DefaultDisableColor;
}

void PopupButtonBase::OnFinished() {
    finished = true;
    if (Engine::Ui::Button* b = button.Get()) b->interactable = false;
    // White as the disabled colour lets the finished button keep its look although it is off.
    SetDisableColor(true);
    for (auto& o : openOnFinished)
        if (Engine::GameObject* go = o.Get()) go->SetActive(true);
    for (auto& o : closeOnFinished)
        if (Engine::GameObject* go = o.Get()) go->SetActive(false);
}

void PopupButtonBase::OnFinishedRevert() {
    finished = false;
    // Undoing the finished state does not switch on a button that is still unavailable.
    if (Engine::Ui::Button* b = button.Get()) b->interactable = !unavailable;
    SetDisableColor(false);
    for (auto& o : openOnFinished)
        if (Engine::GameObject* go = o.Get()) go->SetActive(false);
    for (auto& o : closeOnFinished)
        if (Engine::GameObject* go = o.Get()) go->SetActive(true);
}

bool PopupButtonBase::IsUsable() const {
    const Engine::Ui::Button* b = button.Get();
    return b && !finished && !unavailable && b->IsActiveAndEnabled() && b->IsInteractable();
}

void PopupButtonBase::SetUnavailable(bool value, const std::string& reason) {
    Engine::Ui::Label* label = buttonText.Get();
    // The caption is kept when the button becomes unavailable and given back when it comes back;
    // a button that was available all along keeps its caption as it is.
    if (value && !unavailable && label) ownCaption = label->Text();
    // The old state decides whether there is a caption to restore. Repeating the call with true
    // can change the reason, but does not store the earlier reason as the button's own caption.
    const bool wasUnavailable = unavailable;
    unavailable = value;
    if (label && (value || wasUnavailable)) label->SetText(value ? reason : ownCaption);
    // A finished button stays off even when it becomes available again.
    if (Engine::Ui::Button* b = button.Get()) b->interactable = !value && !finished;
    for (auto& o : hideWhileUnavailable)
        if (Engine::GameObject* go = o.Get()) go->SetActive(!value);
}

void UnlockRewardButton::ChangeCounter(int32_t currentCount, int32_t maxCount) {
    if (Engine::Ui::Label* label = counterTextField.Get())
        label->SetText(std::to_string(currentCount) + "/" + std::to_string(maxCount));
}

void TimerPopupButtonBase::StartTimer(int32_t duration) {
    Engine::Component* host = PopupManager::Instance();
    // Without a popup manager the button itself hosts the chronometer.
    if (!host) host = this;
    FollowTimer(duration, std::make_shared<Chronometer>(*host, static_cast<float>(duration)));
}

void TimerPopupButtonBase::FollowTimer(int32_t duration, std::shared_ptr<Chronometer> chronometer) {
    targetDuration = duration;
    remainingDuration = static_cast<float>(duration);
    startTime = static_cast<int32_t>(std::floor(Engine::Time::TimeSinceStart()));
    enableTimer = true;
    // Listeners run before the new chronometer is stored, so CurrentChronometer still returns the
    // previous one, or null, at this point.
    OnTimerStartedAction.Invoke();
    currentChronometer = std::move(chronometer);
    // Cuts the earlier clock off, so two clocks cannot drive one label. A null chronometer leaves
    // the timer enabled but without ticks.
    tickLink.Disconnect();
    if (!currentChronometer) return;
    tickLink = currentChronometer->OnChangeTime().Connect(
        [this](Chronometer::State&, float elapsed) { CountTimerWithChronometer(elapsed); });
    // Shows the time already passed at once: joining a 60 second clock at 20 displays 40 seconds
    // without waiting for a tick.
    ShowRemaining(currentChronometer->CurrentTime());
}

void TimerPopupButtonBase::ShowRemaining(float elapsed) {
    // Kept unclamped, because the callers test it for zero or less to detect the end.
    remainingDuration = static_cast<float>(targetDuration) - elapsed;
    if (Engine::Ui::Label* label = timerCounterTextField.Get())
        label->SetText(TimeHelper::ConvertSecondsToTimerString(
            Engine::RoundToInt(static_cast<float>(targetDuration) - elapsed)));
    // The zero check avoids a division by zero, and the clamp absorbs a tick past the end. At 12.4
    // of 60 seconds the text shows 48 and the fill is about 0.79.
    if (Engine::Ui::Image* fill = timerFillImage.Get())
        fill->fillAmount =
            targetDuration == 0
                ? 0.0f
                : std::clamp(remainingDuration / static_cast<float>(targetDuration), 0.0f, 1.0f);
}

void TimerPopupButtonBase::CountTimerWithChronometer(float currentTime) {
    if (!enableTimer) return;
    ShowRemaining(currentTime);
    if (remainingDuration <= 0.0f) OnTimerFinished();
}

void TimerPopupButtonBase::CountTimer() {
    if (!enableTimer) return;
    // Recovers the elapsed time from what remains and adds this frame: 60 - 47.6 + 0.1 gives 12.5.
    const float elapsed = static_cast<float>(targetDuration) - remainingDuration + Engine::Time::DeltaTime();
    ShowRemaining(elapsed);
    if (remainingDuration <= 0.0f) OnTimerFinished();
}

void TimerPopupButtonBase::OnTimerFinished() {
    if (!enableTimer) return;  // a late tick never finishes it twice
    // The flag, the link and the chronometer are all cleared before the event fires, so a listener
    // may start a new timer without having it wiped afterwards.
    enableTimer = false;
    targetDuration = 0;
    tickLink.Disconnect();
    currentChronometer.reset();
    OnTimerFinishedAction.Invoke();
}

}  // namespace Game
