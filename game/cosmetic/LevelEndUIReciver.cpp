/*
 * Plays the reward progress each time the panel is enabled: it sets the item's pictures and name,
 * zeroes the bar and the text, then runs a tween that feeds both through Show. Without a manager
 * or a current item it stops early, with just the next-level button connected.
 */
#include "game/cosmetic/LevelEndUIReciver.h"

#include <cmath>
#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/cosmetic/CosmeticManager.h"
#include "game/economy/Formulas.h"
#include "game/level/ServiceLookup.h"
#include "game/presentation/BaseUIManager.h"

namespace Game {

void LevelEndUIReciver::WritePercent(int percent) {
    if (Engine::Ui::Label* label = percentText.Get()) label->SetText(std::to_string(percent) + "%");
}

void LevelEndUIReciver::Show(float value) {
    // Truncated: 99.9 % reads 99 %, so a full bar is only ever shown for a completed reward.
    WritePercent(static_cast<int>(std::trunc(Formula1::Map(value, 0, 1, 0, 100))));
    if (Engine::Ui::Image* image = cosmeticImage.Get()) image->fillAmount = value;
}

void LevelEndUIReciver::OnEnable() {
    if (Engine::Ui::Button* next = nextButton.Get())
        subscriptions += next->onClick.Connect([] {
            if (auto* ui = FindService<VantorCore::BaseUIManager>()) ui->NextLevelButtonAction();
        });
    CosmeticManager* manager = FindService<CosmeticManager>();
    const CosmeticData* item = manager ? manager->CurrentEndRewardedCosmeticData() : nullptr;
    if (!item) return;
    if (Engine::Ui::Image* image = cosmeticImage.Get()) {
        image->fillAmount = 0.0f;
        image->sprite = item->CosmeticSprite();
    }
    if (Engine::Ui::Image* image = siluetImage.Get()) image->sprite = item->SiluetSprite();
    if (Engine::Ui::Label* label = nameText.Get()) label->SetText(item->storeName);
    WritePercent(0);
    // The tween runs from 0 to the manager's progress, so at 0.5 the bar ends half full and the
    // text reads 50%.
    fillTween =
        Engine::Tweens::DoFloat(0.0f, manager->CurrentPercent(), FillSeconds, [this](float v) { Show(v); })
            .SetEase(Engine::Ease::Linear)
            .SetLink(this);
}

void LevelEndUIReciver::OnDisable() {
    // Stops a fill still under way, so that enabling the panel again does not leave two tweens
    // writing to the same bar.
    fillTween.Kill();
}

}  // namespace Game
