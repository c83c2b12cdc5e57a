#include "game/presentation/ShellPrefabs.h"
#include "game/presentation/ShellKeys.h"

#include "engine/core/Prefabs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiObject.h"
#include "game/core/GameStateHandler.h"
#include "game/presentation/CanvasOrientationMatch.h"
#include "game/presentation/Fader.h"
#include "game/presentation/FloatingCanvas.h"
#include "game/presentation/FloatingTextManager.h"
#include "game/presentation/ISpinWheel.h"
#include "game/presentation/LoadingScreenAnimation.h"
#include "game/presentation/LogoScreen.h"
#include "game/presentation/ShellMotion.h"
#include "game/presentation/ShellPalette.h"
#include "game/presentation/ShellWidgets.h"
#include "game/presentation/UIManager.h"

namespace Game::ShellPrefabs {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec4;
namespace Ui = Engine::Ui;
namespace P = ShellPalette;
using namespace ShellWidgets;


// The art is made for a 1080 x 1920 portrait screen; see CanvasOrientationMatch for other shapes.
void MakeCanvasRoot(GameObject& root, int sortOrder) {
    root.AddComponent<Ui::RectTransform>();
    root.AddComponent<Ui::Canvas>()->sortOrder = sortOrder;
    auto* scaler = root.AddComponent<Ui::CanvasScaler>();
    scaler->referenceResolution = Vec2(1080.0f, 1920.0f);
    scaler->matchWidthOrHeight = 0.0f;
    root.AddComponent<CanvasOrientationMatch>();
}

GameObject* Backdrop(GameObject* parent) {
    GameObject* dim = Stretched("Backdrop", parent);
    Fill(*dim, P::Backdrop);  // also keeps taps off the level behind the screen
    return dim;
}

// A card that pops in, with a ribbon title across its top edge; returns the card's content area.
GameObject* Dialog(GameObject* parent, Vec2 size, Vec2 position, const std::string& title, Color ribbon,
                   Color ribbonLip) {
    GameObject* dialog = Element("Dialog", parent, Center, size, position);
    dialog->AddComponent<PopIn>();
    GameObject* card = Card("Card", dialog, Center, size, Vec2(0.0f), 56.0f, P::Paper);
    GameObject* lip = Element("RibbonLip", dialog, Top, Vec2(720.0f, 136.0f), Vec2(0.0f, -50.0f));
    Rounded(*lip, 68.0f, ribbonLip)->raycastTarget = false;
    GameObject* band = Element("Ribbon", dialog, Top, Vec2(720.0f, 136.0f), Vec2(0.0f, -60.0f));
    Rounded(*band, 68.0f, ribbon)->raycastTarget = false;
    Text(*Stretched("Title", band, Vec4(30.0f, 0.0f, 30.0f, 4.0f)), title, 64.0f, White);
    return card;
}

// The win's three stars, the middle one larger and higher; `top` is the middle star's top edge.
void StarRow(GameObject* parent, float top, float scale, std::array<Engine::Ref<Ui::Image>, 3>& stars) {
    const float side = 136.0f * scale, middle = 184.0f * scale;
    const int sidePixels = static_cast<int>(side), middlePixels = static_cast<int>(middle);
    stars[0] = Icon(*Element("StarLeft", parent, Top, Vec2(side), Vec2(-196.0f * scale, top + 32.0f * scale)),
                    Ui::IconKind::Star, sidePixels, P::Gold);
    stars[1] = Icon(*Element("StarMiddle", parent, Top, Vec2(middle), Vec2(0.0f, top)), Ui::IconKind::Star,
                    middlePixels, P::Gold);
    stars[2] = Icon(*Element("StarRight", parent, Top, Vec2(side), Vec2(196.0f * scale, top + 32.0f * scale)),
                    Ui::IconKind::Star, sidePixels, P::Gold);
}

void BuildInGamePanel(GameObject* root, UIManager& ui) {
    GameObject* panel = Stretched("InGameUI", root);
    ui.InGameUI = panel;

    GameObject* levelPill = Element("LevelPill", panel, Top, Vec2(340.0f, 112.0f), Vec2(-30.0f, 74.0f));
    Rounded(*levelPill, 56.0f, P::Hud)->raycastTarget = false;
    ui.levelNumberText = DynamicText(*Stretched("LevelText", levelPill, Vec4(20.0f, 0.0f, 20.0f, 2.0f)),
                              ui.prefixLevelText + "1", 56.0f, White);

    GameObject* money = Element("Money", panel, Vec2(1.0f, 0.0f), Vec2(300.0f, 104.0f), Vec2(-36.0f, 78.0f));
    Rounded(*money, 52.0f, P::Hud)->raycastTarget = false;
    Icon(*Element("Coin", money, Vec2(0.0f, 0.5f), Vec2(84.0f), Vec2(10.0f, 0.0f)), Ui::IconKind::Coin, 84, P::Gold);
    ui.gameScoreText = DynamicText(*Stretched("MoneyText", money, Vec4(104.0f, 0.0f, 30.0f, 2.0f)), "0", 54.0f, White,
                                   Engine::TextAlignH::Right);

    // The vibration switch of the layout without a settings panel; with one, the switch is on the
    // panel, and a second one here would only disagree with it. Like the gear it is a white icon on
    // the HUD disc, and the icon is what the start-up wiring greys out while vibration is off.
    if (!Engine::Prefabs::Has(SettingsPanel)) {
        Ui::Button* haptic = RoundIconButton("HapticButton", panel, Vec2(0.0f), 104.0f, Vec2(36.0f, 204.0f),
                                             Ui::IconKind::Vibration, P::Hud, White);
        ui.hapticButton = haptic;
        if (Engine::Transform* icon = haptic->GetTransform().Find("Icon"))
            ui.hapticButtonImage = icon->GetGameObject().GetComponent<Ui::Image>();
    }

    // How far along the road the ball is, under the top bar and clear of the buttons at its sides.
    GameObject* track = Element("RunProgress", panel, Top, Vec2(520.0f, 22.0f), Vec2(-30.0f, 206.0f));
    Rounded(*track, 11.0f, P::Hud)->raycastTarget = false;
    GameObject* runFill = Element("Fill", track, Vec2(0.0f, 0.5f), Vec2(22.0f, 22.0f));
    Rounded(*runFill, 11.0f, P::Gold)->raycastTarget = false;
    ui.runProgress.fill = Ui::RectOf(runFill);
    ui.runProgress.fullWidth = 520.0f;
    ui.runProgressTrack = track;
    runFill->SetActive(false);
    track->SetActive(false);  // shown while the run is on

    GameObject* hint = Element("Tutorial", panel, Bottom, Vec2(760.0f, 360.0f), Vec2(0.0f, -230.0f));
    ui.tutorialObj = hint;
    Rounded(*Element("Track", hint, Top, Vec2(560.0f, 18.0f), Vec2(0.0f, 150.0f)), 9.0f, WithAlpha(White, 0.5f))
        ->raycastTarget = false;
    Icon(*Element("ArrowLeft", hint, Top, Vec2(64.0f), Vec2(-330.0f, 127.0f)), Ui::IconKind::ArrowLeft, 64,
         WithAlpha(White, 0.9f));
    Icon(*Element("ArrowRight", hint, Top, Vec2(64.0f), Vec2(330.0f, 127.0f)), Ui::IconKind::ArrowRight, 64,
         WithAlpha(White, 0.9f));
    GameObject* hand = Element("Hand", hint, Top, Vec2(150.0f), Vec2(0.0f, 150.0f));
    Icon(*hand, Ui::IconKind::Hand, 150, White);
    hand->AddComponent<SwayMotion>();
    GameObject* caption = Element("Caption", hint, Bottom, Vec2(540.0f, 88.0f), Vec2(0.0f, 0.0f));
    Rounded(*caption, 44.0f, P::Hud)->raycastTarget = false;
    Text(*Stretched("Text", caption, Vec4(24.0f, 0.0f, 24.0f, 2.0f)), "Swipe to steer", 50.0f, White);
}

void BuildWinPanel(GameObject* root, UIManager& ui) {
    GameObject* panel = Stretched("WinPanel", root);
    ui.winPanel = panel;
    Backdrop(panel);
    GameObject* card = Dialog(panel, Vec2(860.0f, 960.0f), Vec2(0.0f, 40.0f), "LEVEL COMPLETE!", P::Orange, P::OrangeDeep);

    StarRow(card, 118.0f, 1.0f, ui.winStars);
    ui.starEarnedColor = P::Gold;
    ui.starMissedColor = P::StarMissed;

    Text(*Element("EarnedCaption", card, Top, Vec2(700.0f, 60.0f), Vec2(0.0f, 346.0f)), "You earned", 46.0f, P::InkSoft,
         false);
    GameObject* reward = Element("Reward", card, Top, Vec2(520.0f, 150.0f), Vec2(0.0f, 420.0f));
    Rounded(*reward, 75.0f, P::PaperShade)->raycastTarget = false;
    Icon(*Element("Coin", reward, Vec2(0.0f, 0.5f), Vec2(112.0f), Vec2(22.0f, 0.0f)), Ui::IconKind::Coin, 112, P::Gold);
    ui.levelScoreText = DynamicText(*Stretched("LevelScoreText", reward, Vec4(150.0f, 0.0f, 40.0f, 2.0f)), "0", 92.0f, P::Ink);

    Ui::Button* next = PillButton("NextButton", card, Bottom, Vec2(600.0f, 160.0f), Vec2(0.0f, -80.0f), P::Green,
                                  P::GreenDeep, "NEXT", 78.0f);
    next->GetGameObject().AddComponent<Breathe>();
    Icon(*Element("Arrow", &next->GetGameObject(), Vec2(1.0f, 0.5f), Vec2(64.0f), Vec2(-44.0f, -3.0f)),
         Ui::IconKind::ArrowRight, 64, White);
    ui.nextLevelButton = next;
    panel->SetActive(false);
}

void BuildFailPanel(GameObject* root, UIManager& ui) {
    GameObject* panel = Stretched("FailPanel", root);
    ui.gameOverPanel = panel;
    Backdrop(panel);
    GameObject* card = Dialog(panel, Vec2(860.0f, 960.0f), Vec2(0.0f, 40.0f), "LEVEL FAILED", P::Coral, P::CoralDeep);

    GameObject* badge = Element("Badge", card, Top, Vec2(230.0f), Vec2(0.0f, 126.0f));
    Sprite(*badge, Ui::SpriteFactory::Circle(230), P::PaperShade)->raycastTarget = false;
    Icon(*Element("Cross", badge, Center, Vec2(120.0f)), Ui::IconKind::Cross, 120, P::Coral);

    GameObject* message = Element("Message", card, Top, Vec2(760.0f, 130.0f), Vec2(0.0f, 392.0f));
    Ui::Label* label = Text(*message, "So close! Give it another go.", 48.0f, P::InkSoft, false);
    label->wrap = true;
    ui.failMessageText = label;

    // How far the ball got: a bar over the whole road and its percent beside it.
    GameObject* track = Element("Progress", card, Top, Vec2(520.0f, 40.0f), Vec2(-70.0f, 560.0f));
    Rounded(*track, 20.0f, P::PaperShade)->raycastTarget = false;
    GameObject* fill = Element("Fill", track, Vec2(0.0f, 0.5f), Vec2(40.0f, 40.0f));
    Rounded(*fill, 20.0f, P::Coral)->raycastTarget = false;
    ui.failProgress.fill = Ui::RectOf(fill);
    ui.failProgress.fullWidth = 520.0f;
    fill->SetActive(false);
    ui.failPercentText = DynamicText(*Element("Percent", card, Top, Vec2(160.0f, 64.0f), Vec2(290.0f, 548.0f)), "0 %",
                                     52.0f, P::Ink, Engine::TextAlignH::Left);

    Ui::Button* restart = PillButton("RestartButton", card, Bottom, Vec2(600.0f, 160.0f), Vec2(0.0f, -80.0f), P::Orange,
                                     P::OrangeDeep, "TRY AGAIN", 72.0f);
    restart->GetGameObject().AddComponent<Breathe>();
    ui.restartButton = restart;
    panel->SetActive(false);
}

// Until the settings feature registers its panel, a plain pause card stands in, so the gear never
// opens an empty screen the player cannot leave.
void BuildSettingsHolder(GameObject* root, UIManager& ui) {
    GameObject* holder = Stretched("Settings", root);
    ui.settings = holder;
    // The gear can be pressed while the store or an offer is up, so the panel draws and takes taps
    // over their canvases (and the floating texts), under the fader.
    auto* canvas = holder->AddComponent<Ui::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortOrder = SettingsSortOrder;
    if (Engine::Prefabs::Has(SettingsPanel)) {
        Engine::Instantiate(SettingsPanel, &holder->GetTransform());
    } else {
        Backdrop(holder);
        GameObject* card = Dialog(holder, Vec2(760.0f, 560.0f), Vec2(0.0f, 0.0f), "PAUSED", P::SkyDeep, P::Ink);
        Text(*Element("Message", card, Top, Vec2(660.0f, 80.0f), Vec2(0.0f, 150.0f)), "Take a breather.", 48.0f,
             P::InkSoft, false);
        Ui::Button* resume = PillButton("ResumeButton", card, Bottom, Vec2(520.0f, 150.0f), Vec2(0.0f, -70.0f), P::Green,
                                        P::GreenDeep, "RESUME", 68.0f);
        ui.settingsCloseButton = resume;
        Engine::Ref<GameObject> holderRef = holder;
        resume->onClick.Connect([holderRef] {
            if (GameObject* h = holderRef.Get()) h->SetActive(false);
            if (auto* handler = VantorCore::GameStateHandler::Instance())
                handler->ChangeGameState(handler->PreviousState());
        });
    }
    holder->SetActive(false);
}

void BuildFader(GameObject* root, UIManager& ui) {
    GameObject* cover = Stretched("Fader", root);
    auto* canvas = cover->AddComponent<Ui::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortOrder = 1000;  // over every screen and popup
    Ui::Image* image = Fill(*cover, P::FadeCover);
    image->SetEnabled(false);  // enabled only while fading, so it never swallows taps when clear
    cover->AddComponent<Ui::CanvasGroup>();
    cover->AddComponent<VantorCore::Fader>();
    ui.fader = cover;
}

// Pieces of other features that live on the win screen, taken in when they are registered.
void AdoptOptionalPieces(GameObject* root, UIManager& ui) {
    // The run's progress and the end upgrades sit on the win screen, around its card.
    if (Engine::Prefabs::Has(TimedProgress)) Engine::Instantiate(TimedProgress, &ui.winPanel->GetTransform());
    if (Engine::Prefabs::Has(EndUpgradeChoice)) Engine::Instantiate(EndUpgradeChoice, &ui.winPanel->GetTransform());
    if (Engine::Prefabs::Has(LevelEndProgress)) {
        if (GameObject* progress = Engine::Instantiate(LevelEndProgress, &root->GetTransform())) {
            progress->SetActive(false);
            ui.progressRoot = progress;
            // The reward progress stands in for the win panel, so the win's stars go with it:
            // over its card's ribbon, popping in with the card.
            Engine::Transform* card = progress->GetTransform().Find("Panel/Card");
            StarRow(card ? &card->GetGameObject() : progress, card ? -212.0f : 40.0f, 0.8f, ui.rewardStars);
        }
    }
    // The meter goes with whichever win screen is up (the win panel or the reward progress), so it
    // sits over both rather than inside one.
    if (Engine::Prefabs::Has(SpinWheel)) {
        if (GameObject* spin = Engine::Instantiate(SpinWheel, &root->GetTransform())) {
            for (Engine::Component* c : spin->GetComponentsInChildren<Engine::Component>(true))
                if (dynamic_cast<ISpinWheel*>(c)) {
                    ui.spinController = c;
                    break;
                }
            spin->SetActive(false);
        }
    }
}

// The balance on the win screens, where the top bar is hidden: in the top bar's money place, over
// the screens' dimming, counting up as the level's earnings come in.
void BuildWinMoney(GameObject* root, UIManager& ui) {
    GameObject* money = Element("WinMoney", root, Vec2(1.0f, 0.0f), Vec2(300.0f, 104.0f), Vec2(-36.0f, 78.0f));
    Rounded(*money, 52.0f, P::Hud)->raycastTarget = false;
    Icon(*Element("Coin", money, Vec2(0.0f, 0.5f), Vec2(84.0f), Vec2(10.0f, 0.0f)), Ui::IconKind::Coin, 84, P::Gold);
    ui.winMoneyText = DynamicText(*Stretched("MoneyText", money, Vec4(104.0f, 0.0f, 30.0f, 2.0f)), "0", 54.0f, White,
                                  Engine::TextAlignH::Right);
    ui.winMoneyRoot = money;
    money->SetActive(false);
}

void BuildGameCanvas(GameObject& root) {
    MakeCanvasRoot(root, 10);
    auto* ui = root.AddComponent<UIManager>();
    root.AddComponent<VantorCore::FloatingTextManager>();
    BuildInGamePanel(&root, *ui);
    // The start upgrades, over the level's panel and under every screen.
    if (Engine::Prefabs::Has(StartUpgradePanel)) Engine::Instantiate(StartUpgradePanel, &root.GetTransform());
    ui->settingsButton = RoundIconButton("SettingsButton", &root, Vec2(0.0f), 104.0f, Vec2(36.0f, 82.0f),
                                         Ui::IconKind::Gear, P::Hud, White);
    BuildWinPanel(&root, *ui);
    BuildFailPanel(&root, *ui);
    AdoptOptionalPieces(&root, *ui);
    BuildWinMoney(&root, *ui);
    BuildSettingsHolder(&root, *ui);
    BuildFader(&root, *ui);
    root.AddComponent<VantorCore::ShellKeys>()->ui = ui;
}

void BuildLogoCanvas(GameObject& root) {
    MakeCanvasRoot(root, 0);
    root.AddComponent<VantorCore::LogoScreen>();
    Sprite(*Stretched("Background", &root), Ui::SpriteFactory::Gradient(4, 256, P::SkyDeep, P::Ink), White)
        ->preserveAspect = false;
    GameObject* mark = Element("Mark", &root, Vec2(0.5f, 0.42f), Vec2(300.0f));
    Sprite(*Element("Glow", mark, Center, Vec2(420.0f)), Ui::SpriteFactory::Circle(420), WithAlpha(P::Gold, 0.18f));
    Sprite(*mark, Ui::SpriteFactory::Circle(300), P::Gold);
    Text(*Stretched("Letter", mark, Vec4(0.0f, 0.0f, 0.0f, 10.0f)), "V", 210.0f, P::Ink);
    Text(*Element("Name", &root, Vec2(0.5f, 0.42f), Vec2(900.0f, 150.0f), Vec2(0.0f, 250.0f)), "VANTOR", 128.0f, White);
    Text(*Element("Studio", &root, Vec2(0.5f, 0.42f), Vec2(900.0f, 70.0f), Vec2(0.0f, 350.0f)), "G A M E S", 50.0f,
         WithAlpha(White, 0.72f));
}

void BuildLoadingCanvas(GameObject& root) {
    MakeCanvasRoot(root, 0);
    Sprite(*Stretched("Background", &root), Ui::SpriteFactory::Gradient(4, 256, P::Sky, P::SkyDeep), White)
        ->preserveAspect = false;
    Text(*Element("Title", &root, Vec2(0.5f, 0.2f), Vec2(900.0f, 170.0f)), "VANTOR", 164.0f, White);
    Text(*Element("Subtitle", &root, Vec2(0.5f, 0.2f), Vec2(900.0f, 170.0f), Vec2(0.0f, 150.0f)), "ROLL", 164.0f,
         P::Gold);

    GameObject* ball = Element("Ball", &root, Vec2(0.5f, 0.5f), Vec2(280.0f));
    Sprite(*Element("Shadow", ball, Center, Vec2(300.0f, 60.0f), Vec2(0.0f, 170.0f)),
           Ui::SpriteFactory::Circle(128), WithAlpha(P::Ink, 0.25f))
        ->preserveAspect = false;
    Sprite(*ball, Ui::SpriteFactory::Circle(280), P::Orange);
    Sprite(*Element("Shine", ball, Vec2(0.32f, 0.3f), Vec2(70.0f)), Ui::SpriteFactory::Circle(70),
           WithAlpha(White, 0.45f));
    Text(*Stretched("Number", ball, Vec4(0.0f, 0.0f, 0.0f, 8.0f)), "8", 150.0f, White);

    GameObject* ring = Element("Spinner", &root, Vec2(0.5f, 0.72f), Vec2(110.0f));
    Ui::Image* arc = Sprite(*ring, Ui::SpriteFactory::Ring(110, 14.0f), WithAlpha(White, 0.95f));
    arc->type = Ui::Image::Type::Filled;
    arc->fillMethod = Ui::Image::FillMethod::Radial360;
    arc->fillAmount = 0.72f;
    ring->AddComponent<UiSpinner>();

    // Left-aligned in a fixed box, so the growing dots do not shift the word.
    // Its top sits a spinner's half height and a clear margin below the spinner's middle.
    GameObject* loadingBox = Element("LoadingText", &root, Vec2(0.5f, 0.72f), Vec2(300.0f, 80.0f), Vec2(0.0f, 150.0f));
    Ui::Label* loading = DynamicText(*loadingBox, "Loading", 56.0f, White, Engine::TextAlignH::Left);
    auto* animation = root.AddComponent<VantorCore::LoadingScreenAnimation>();
    animation->loadingText = loading;

    GameObject* tip = Element("Tip", &root, Bottom, Vec2(880.0f, 120.0f), Vec2(0.0f, -110.0f));
    Ui::Label* tipLabel = Text(*tip, "Eat the smaller balls, dodge the bigger ones!", 42.0f, WithAlpha(White, 0.9f), false);
    tipLabel->wrap = true;
}

void BuildFloatingText(GameObject& root) {
    root.AddComponent<Ui::RectTransform>()->Place(Vec2(0.5f, 0.36f), Vec2(900.0f, 140.0f));
    DynamicText(root, "Great!", 88.0f, P::Gold);
}

void BuildComboText(GameObject& root) {
    root.AddComponent<Ui::RectTransform>()->Place(Center, Vec2(420.0f, 100.0f));
    DynamicText(root, "+1 sec", 64.0f, P::Green);
}

void BuildFloatingCanvas(GameObject& root) {
    MakeCanvasRoot(root, 50);
    root.GetComponent<Ui::Canvas>()->raycastEnabled = false;
    auto* floating = root.AddComponent<VantorCore::FloatingCanvas>();
    floating->textField = DynamicText(*Element("Text", &root, Vec2(0.5f, 0.36f), Vec2(900.0f, 140.0f)), "", 88.0f, P::Gold);
}

}  // namespace

void Register() {
    Engine::Prefabs::Register(GameCanvas, BuildGameCanvas);
    Engine::Prefabs::Register(LogoCanvas, BuildLogoCanvas);
    Engine::Prefabs::Register(LoadingCanvas, BuildLoadingCanvas);
    Engine::Prefabs::Register(FloatingText, BuildFloatingText);
    Engine::Prefabs::Register(ComboText, BuildComboText);
    Engine::Prefabs::Register(FloatingCanvas, BuildFloatingCanvas);
}

}  // namespace Game::ShellPrefabs
