#include "game/presentation/Fader.h"

#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/presentation/UiErrors.h"

namespace VantorCore {

void Fader::Awake() {
    fadeImg = GetComponent<Engine::Ui::Image>();
    if (!fadeImg) throw MissingReferenceError("FadeImg not found! From Fader!");
    canvasGroup = GetComponent<Engine::Ui::CanvasGroup>();
    if (!canvasGroup) throw MissingReferenceError("CanvasGroup not found! From Fader!");
    SetAlpha(0.0f);
}

float Fader::Alpha() const {
    const Engine::Ui::CanvasGroup* group = canvasGroup.Get();
    return group ? group->alpha : 0.0f;
}

void Fader::SetAlpha(float alpha) {
    if (Engine::Ui::CanvasGroup* group = canvasGroup.Get()) group->alpha = alpha;
}

void Fader::EnableImage(bool enabled) {
    if (Engine::Ui::Image* image = fadeImg.Get()) image->SetEnabled(enabled);
}

void Fader::OnDisable() {
    // Disabling stops the routines mid-fade; a later fade must not be refused because of it.
    isFading = false;
}

void Fader::FadeInOut() {
    if (isFading) return;
    StartRoutine(FadeInOutRoutine());
}

void Fader::Fade() {
    if (isFading) return;
    isFadeIn = !isFadeIn;
    EnableImage(true);
    StartRoutine(FadeRoutine(Alpha(), isFadeIn ? 1.0f : 0.0f, isFadeIn));
}

Engine::Routine Fader::FadeInOutRoutine() {
    EnableImage(true);
    // The fade-in runs beside this routine; the hold is counted from the same moment.
    Engine::RoutineHandle fadeIn = StartRoutine(FadeRoutine(Alpha(), 1.0f, true));
    co_await Engine::WaitForSeconds{fadeInDuration + waitDuration};
    // Frame rounding can leave the fade-in one step short when the hold is 0; the fade-out takes
    // over from wherever it got to rather than fighting it for the alpha.
    fadeIn.Stop();
    co_await FadeRoutine(Alpha(), 0.0f, false);
    EnableImage(false);
}

Engine::Routine Fader::FadeRoutine(float startAlpha, float endAlpha, bool fadeIn) {
    isFading = true;
    const uint64_t serial = ++fadeSerial;
    const float duration = fadeIn ? fadeInDuration : fadeOutDuration;
    fadeCurve = Engine::Curve::EaseInOut(0.0f, startAlpha, duration, endAlpha);
    float elapsed = 0.0f;
    while (elapsed < duration) {
        elapsed += Engine::Time::DeltaTime();
        // The curve holds its last key, so a step past the end lands exactly on the end alpha.
        SetAlpha(fadeCurve.Evaluate(elapsed));
        co_await Engine::EndOfFrame{};
    }
    if (!(duration > 0.0f)) SetAlpha(endAlpha);
    if (serial == fadeSerial) isFading = false;
}

}  // namespace VantorCore
