#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/time/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/core/IFadeTiming.h"


namespace VantorCore {

// The full-screen cover for level changes. The game manager starts FadeInOut and loads the next
// level once the fade-in and the hold are over, while nothing of the old level shows.
class Fader : public Engine::Component, public IFadeTiming {
public:
    // Covers the screen, holds, uncovers it; ignored while a fade is running.
    void FadeInOut() override;
    // Toggles between covered and uncovered; ignored while a fade is running.
    void Fade();

    float FadeInDuration() const override { return fadeInDuration; }
    float WaitDuration() const override { return waitDuration; }
    float FadeOutDuration() const { return fadeOutDuration; }

    bool IsFading() const { return isFading; }
    bool IsFadeIn() const { return isFadeIn; }
    const Engine::Curve& FadeCurve() const { return fadeCurve; }
    Engine::Ui::Image* FadeImage() const { return fadeImg.Get(); }
    Engine::Ui::CanvasGroup* Group() const { return canvasGroup.Get(); }
    float Alpha() const;

    // Authored timings, in seconds of game time.
    float fadeInDuration = 0.5f;
    float waitDuration = 0.0f;
    float fadeOutDuration = 0.5f;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    Engine::Routine FadeInOutRoutine();
    Engine::Routine FadeRoutine(float startAlpha, float endAlpha, bool fadeIn);
    void SetAlpha(float alpha);
    void EnableImage(bool enabled);

    Engine::Ref<Engine::Ui::Image> fadeImg;
    Engine::Ref<Engine::Ui::CanvasGroup> canvasGroup;
    Engine::Curve fadeCurve = Engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    bool isFadeIn = false;
    bool isFading = false;
    uint64_t fadeSerial = 0;  // the latest fade; only it clears the fading mark
};

}  // namespace VantorCore
