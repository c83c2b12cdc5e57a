#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteFactory.h"
#include "game/presentation/BaseUIManager.h"
#include "game/presentation/ShellMotion.h"
#include "game/presentation/ShellPalette.h"
#include "game/presentation/ShellWidgets.h"
#include "game/presentation/sound/SettingsManager.h"
#include "game/presentation/sound/SoundPrefabs.h"

// The settings panel in the shell's look: a paper card popping in over a dimmed game, a ribbon
// title, three rows (icon, name, switch) and two ways out. Sizes are for the 1080 x 1920 reference
// canvas; at 540 x 1170 the smallest text is still 22 pixels high.
namespace Game::SoundPrefabs {

void BuildAudioManager(Engine::GameObject& root);
void BuildHapticManager(Engine::GameObject& root);

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec4;
namespace Ui = Engine::Ui;
namespace P = ShellPalette;
using namespace ShellWidgets;

constexpr Vec2 Left{0.0f, 0.5f};
constexpr Vec2 Right{1.0f, 0.5f};
constexpr Vec2 CardSize{860.0f, 1000.0f};
constexpr Vec2 RowSize{740.0f, 160.0f};
constexpr Vec2 SwitchSize{250.0f, 104.0f};
constexpr float SwitchRadius = 52.0f;
constexpr int IconPixels = 96;
constexpr float CaptionSize = 44.0f;
constexpr float CaptionGap = 24.0f;  // from the badge to the caption, and at least that to the switch

struct Row {
    Ui::Button* switchButton;
    Ui::Label* state;
    Ui::Image* icon;
};

Row BuildRow(GameObject* card, const std::string& name, const std::string& caption, Ui::IconKind icon, float top,
             const Ui::SlicedSprite& onSprite, Color disc) {
    GameObject* row = Element(name + "Row", card, Top, RowSize, Vec2(0.0f, top));
    Rounded(*row, 40.0f, P::PaperShade)->raycastTarget = false;

    GameObject* badge = Element("Badge", row, Left, Vec2(120.0f), Vec2(22.0f, 0.0f));
    Sprite(*badge, Ui::SpriteFactory::Circle(120), disc)->raycastTarget = false;
    Ui::Image* glyph = Icon(*Element("Icon", badge, Center, Vec2(72.0f)), icon, IconPixels, Engine::Colors::White);

    // Every caption is written at the same size, the longest ("VIBRATION") fitting its box whole at
    // it, and ends at least its badge's gap short of its switch.
    constexpr float CaptionLeft = 22.0f + 120.0f + CaptionGap;
    Text(*Element("Name", row, Left, Vec2(RowSize.x - CaptionLeft - SwitchSize.x - 22.0f - CaptionGap, 80.0f),
                  Vec2(CaptionLeft, 0.0f)),
         caption, CaptionSize, P::Ink, true, Engine::TextAlignH::Left);

    GameObject* lip = Element(name + "SwitchLip", row, Right, SwitchSize, Vec2(-22.0f, 8.0f));
    Rounded(*lip, SwitchRadius, Color(0.0f, 0.0f, 0.0f, 0.12f))->raycastTarget = false;
    GameObject* sw = Element(name + "Switch", row, Right, SwitchSize, Vec2(-22.0f, 0.0f));
    auto* face = sw->AddComponent<Ui::Image>();
    face->SetSprite(onSprite);
    auto* button = sw->AddComponent<Ui::Button>();
    button->targetGraphic = face;
    Ui::Label* state =
        Text(*Stretched("State", sw, Vec4(16.0f, 0.0f, 16.0f, 4.0f)), SettingsManager::Open, 44.0f, Engine::Colors::White);
    return {button, state, glyph};
}

void BuildSettingsPanel(GameObject& root) {
    root.AddComponent<Ui::RectTransform>()->Stretch();
    auto* settings = root.AddComponent<SettingsManager>();
    VantorCore::BaseUIManager* shell = nullptr;
    // The shell shows the panel by showing the holder it put it in; closing must hide that holder,
    // or the next opening would show an empty one.
    if (Engine::Transform* parent = root.GetTransform().Parent())
        if (auto* ui = parent->GetGameObject().GetComponentInParent<VantorCore::BaseUIManager>(true))
            if (ui->settings.Get() == &parent->GetGameObject()) {
                settings->panelRoot = ui->settings;
                shell = ui;
            }
    settings->openImg = Ui::SpriteFactory::RoundedRect(SwitchRadius, 0.0f, P::Green);
    settings->closeImg = Ui::SpriteFactory::RoundedRect(SwitchRadius, 0.0f, P::InkSoft);

    Fill(*Stretched("Backdrop", &root), P::Backdrop);  // keeps taps off the game behind

    GameObject* dialog = Element("Dialog", &root, Center, CardSize, Vec2(0.0f, 20.0f));
    dialog->AddComponent<PopIn>();
    GameObject* card = Card("Card", dialog, Center, CardSize, Vec2(0.0f), 56.0f, P::Paper);
    Rounded(*Element("RibbonLip", dialog, Top, Vec2(720.0f, 136.0f), Vec2(0.0f, -50.0f)), 68.0f, P::Ink)
        ->raycastTarget = false;
    GameObject* band = Element("Ribbon", dialog, Top, Vec2(720.0f, 136.0f), Vec2(0.0f, -60.0f));
    Rounded(*band, 68.0f, P::SkyDeep)->raycastTarget = false;
    Text(*Stretched("Title", band, Vec4(30.0f, 0.0f, 30.0f, 4.0f)), "SETTINGS", 64.0f, Engine::Colors::White);

    const Row sound = BuildRow(card, "Sound", "SOUND", Ui::IconKind::SpeakerOn, 170.0f, settings->openImg, P::Orange);
    const Row music = BuildRow(card, "Music", "MUSIC", Ui::IconKind::SpeakerOn, 360.0f, settings->openImg, P::SkyDeep);
    const Row haptic =
        BuildRow(card, "Haptic", "VIBRATION", Ui::IconKind::Vibration, 550.0f, settings->openImg, P::Coral);
    settings->soundButton = sound.switchButton;
    settings->soundButtonText = sound.state;
    settings->soundIcon = sound.icon;
    settings->musicButton = music.switchButton;
    settings->musicButtonText = music.state;
    settings->musicIcon = music.icon;
    settings->hapticButton = haptic.switchButton;
    settings->hapticButtonText = haptic.state;
    settings->hapticIcon = haptic.icon;

    settings->exitButton = RoundIconButton("CloseButton", dialog, Vec2(1.0f, 0.0f), 112.0f, Vec2(26.0f, -26.0f),
                                           Ui::IconKind::Cross, P::Coral, Engine::Colors::White);
    settings->exitButton2 = PillButton("DoneButton", card, Bottom, Vec2(520.0f, 150.0f), Vec2(0.0f, -70.0f), P::Green,
                                       P::GreenDeep, "DONE", 68.0f);
    if (shell) shell->settingsCloseButton = settings->exitButton2;
}

}  // namespace

void Register() {
    Engine::Prefabs::Register(SettingsPanel, BuildSettingsPanel);
    Engine::Prefabs::Register(AudioManager, BuildAudioManager);
    Engine::Prefabs::Register(HapticManager, BuildHapticManager);
}

void Unregister() {
    for (const char* name : {SettingsPanel, AudioManager, HapticManager}) Engine::Prefabs::Unregister(name);
}

}  // namespace Game::SoundPrefabs
