#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace Engine::Ui {
class Image;
class Label;
class Button;
}  // namespace Engine::Ui

namespace Game {

// The win screen's reward progress: the next item's silhouette filling up with its own icon, and
// the percentage counting up to the progress the level was prepared with.
class LevelEndUIReciver final : public Engine::Component {
public:
    static constexpr float FillSeconds = 0.75f;

    Engine::Ref<Engine::Ui::Image> siluetImage;
    Engine::Ref<Engine::Ui::Image> cosmeticImage;
    Engine::Ref<Engine::Ui::Label> percentText;
    Engine::Ref<Engine::Ui::Label> nameText;  // the item's store name; optional
    // The panel stands in for the win panel, so it carries the way on to the next level.
    Engine::Ref<Engine::Ui::Button> nextButton;

    void WritePercent(int percent);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(float value);
    Engine::Tween fillTween;
};

}  // namespace Game
