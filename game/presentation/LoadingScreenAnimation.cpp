#include "game/presentation/LoadingScreenAnimation.h"

#include "engine/time/Time.h"
#include "engine/ui/Label.h"

namespace VantorCore {

void LoadingScreenAnimation::Start() {
    if (!stringPatternList.empty()) texts = stringPatternList;
}

void LoadingScreenAnimation::Update() {
    timer += Engine::Time::DeltaTime();
    if (timer < StepSeconds) return;
    timer = 0.0f;
    if (texts.empty()) return;
    // A shorter authored list than the index reached must not read past its end.
    if (textIndex < 0 || static_cast<size_t>(textIndex) >= texts.size()) textIndex = 0;
    if (Engine::Ui::Label* label = loadingText.Get()) label->SetText(texts[static_cast<size_t>(textIndex)]);
    ++textIndex;
    if (static_cast<size_t>(textIndex) >= texts.size()) textIndex = 0;
}

}  // namespace VantorCore
