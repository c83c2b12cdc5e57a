/*
 * Builds the upgrade cards and the win screen's progress panel, and holds the small components
 * that drive them. Register ties four prefab names to builder functions; the start and end panels
 * share one card builder, which hands its labels, pills and cover to a StartUpgradeButton. A run's
 * time passes from RunClock, which sits on the start panel's root and listens to game state
 * changes, to RunProgressPresenter, which reads it when the win panel is enabled. The clock
 * therefore has to see the run finish before that panel appears. The cards also carry their own
 * press animation and their own placement for portrait and landscape screens.
 */
#include "game/content/UpgradePanels.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Rounding.h"
#include "engine/storage/Log.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/UiSystem.h"
#include "game/analytics/PublisherEvents.h"
#include "game/analytics/VantorParams.h"
#include "game/core/GameStateHandler.h"
#include "game/economy/Chronometer.h"
#include "game/economy/EconomyServices.h"
#include "game/economy/IProgressSaveHost.h"
#include "game/economy/ProgressManager.h"
#include "game/economy/StartUpgradeManager.h"
#include "game/economy/UpgradeAssets.h"
#include "game/player/PlayerManager.h"
#include "game/presentation/FloatingTextManager.h"
#include "game/presentation/ShellMotion.h"
#include "game/presentation/ShellPalette.h"
#include "game/presentation/ShellWidgets.h"
#include "game/presentation/effects/CoinSpawner.h"
#include "game/presentation/effects/PlayFx.h"

namespace Game {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec4;
namespace Ui = Engine::Ui;
namespace P = ShellPalette;
using namespace ShellWidgets;


// Exact, case-sensitive lookup of the icon name held by an upgrade asset. A name outside the
// table, the empty one included, gives the star, so a card still gets an icon.
Ui::IconKind IconNamed(const std::string& name) {
    static const std::pair<const char*, Ui::IconKind> icons[] = {
        {"Coin", Ui::IconKind::Coin}, {"Gear", Ui::IconKind::Gear}, {"Lock", Ui::IconKind::Lock},
        {"Tick", Ui::IconKind::Tick}, {"Star", Ui::IconKind::Star}, {"ArrowUp", Ui::IconKind::ArrowUp},
        {"Play", Ui::IconKind::Play}, {"Hand", Ui::IconKind::Hand}, {"Vibration", Ui::IconKind::Vibration}};
    for (const auto& [n, kind] : icons)
        if (name == n) return kind;
    return Ui::IconKind::Star;
}

// The accent of each upgrade: the icon disc and the card's top stripe.
Color AccentOf(StartTypes type) {
    switch (type) {
        case StartTypes::Income:
            return P::Gold;
        case StartTypes::Level:
            return P::Green;
        case StartTypes::Shield:
            return P::Sky;
        case StartTypes::Power:
            return P::Coral;
    }
    // Reached by a type without a case above, so the card still gets a colour.
    return P::Orange;
}

// One upgrade button as a card: icon, name and level on top; below, the price with a coin in money
// mode, or the advert badge (with the levels one advert grants) in rewarded mode; a grey cover
// while purchase is off. The root breathes gently; the card squashes when pressed.
StartUpgradeButton* BuildUpgradeButton(GameObject* parent, StartTypes type, Vec2 anchor, Vec2 position,
                                       Vec2 landscapeAnchor, Vec2 landscapePosition) {
    const StartUpgradeAsset& asset = UpgradeAssets::StartUpgradeOrDefault(type);
    const Vec2 size(400.0f, 280.0f);
    GameObject* root = Element(std::string(StartTypeName(type)) + "Upgrade", parent, anchor, size, position);
    // Element has already placed the root for portrait; this component places it again once it
    // knows the screen's shape, so it needs both sets of values.
    auto* placement = root->AddComponent<OrientationPlacement>();
    placement->portraitAnchor = anchor;
    placement->portraitPosition = position;
    placement->landscapeAnchor = landscapeAnchor;
    placement->landscapePosition = landscapePosition;
    // The breathing sits on the root and the press squash on the card below it. PressPunch writes
    // its object's scale outright, so on one shared object the two would overwrite each other.
    auto* breathe = root->AddComponent<Breathe>();
    breathe->amount = 0.025f;
    breathe->halfPeriod = 0.9f;

    GameObject* card = Card("Card", root, Center, size, Vec2(0.0f), 44.0f, P::Paper);
    auto* button = card->AddComponent<Ui::Button>();
    button->targetGraphic = card->GetComponent<Ui::Image>();
    // PressPunch looks for a Button on its own object when it awakes, so it belongs on the card
    // beside the button and not on the root.
    card->AddComponent<PressPunch>();

    const Color accent = AccentOf(type);
    GameObject* disc = Element("IconDisc", card, Vec2(0.0f, 0.0f), Vec2(104.0f), Vec2(22.0f, 22.0f));
    // The card's decorations opt out of raycasts, so a press reaches the card's own image, which
    // is the button's target graphic.
    Sprite(*disc, Ui::SpriteFactory::Circle(104), accent)->raycastTarget = false;
    Icon(*Element("Icon", disc, Center, Vec2(64.0f)), IconNamed(asset.icon), 64, White)->raycastTarget =
        false;
    Text(*Element("Name", card, Vec2(0.0f, 0.0f), Vec2(254.0f, 56.0f), Vec2(138.0f, 28.0f)), asset.name,
         38.0f, P::Ink, true, Engine::TextAlignH::Left)
        ->raycastTarget = false;
    Ui::Label* level =
        DynamicText(*Element("Level", card, Vec2(0.0f, 0.0f), Vec2(254.0f, 48.0f), Vec2(138.0f, 80.0f)),
                    "Level 1", 34.0f, P::InkSoft, Engine::TextAlignH::Left);
    level->raycastTarget = false;

    // Money mode: the price on a green pill with a coin.
    GameObject* pricePill = Element("Price", card, Bottom, Vec2(356.0f, 104.0f), Vec2(0.0f, -22.0f));
    Rounded(*pricePill, 52.0f, P::Green)->raycastTarget = false;
    Icon(*Element("Coin", pricePill, Vec2(0.0f, 0.5f), Vec2(72.0f), Vec2(18.0f, 0.0f)), Ui::IconKind::Coin,
         72, P::Gold)
        ->raycastTarget = false;
    Ui::Label* price =
        DynamicText(*Stretched("PriceText", pricePill, Vec4(98.0f, 0.0f, 26.0f, 4.0f)), "0", 52.0f, White);
    price->raycastTarget = false;

    // Rewarded mode: the advert badge on a blue pill.
    GameObject* advertPill = Element("Advert", card, Bottom, Vec2(356.0f, 104.0f), Vec2(0.0f, -22.0f));
    Rounded(*advertPill, 52.0f, P::SkyDeep)->raycastTarget = false;
    GameObject* badge = Element("Badge", advertPill, Vec2(0.0f, 0.5f), Vec2(76.0f), Vec2(16.0f, 0.0f));
    Sprite(*badge, Ui::SpriteFactory::Circle(76), White)->raycastTarget = false;
    Icon(*Element("Play", badge, Center, Vec2(40.0f), Vec2(3.0f, 0.0f)), Ui::IconKind::Play, 40, P::SkyDeep)
        ->raycastTarget = false;
    Text(*Stretched("Free", advertPill, Vec4(98.0f, 0.0f, 26.0f, 4.0f)), "FREE", 48.0f, White)
        ->raycastTarget = false;
    // The card starts in money mode: the price pill is showing, while the advert pill in the same
    // place and the ribbon are off.
    advertPill->SetActive(false);

    // The levels one advert grants, as a ribbon over the card's corner.
    GameObject* extra = Element("Extra", root, Vec2(1.0f, 0.0f), Vec2(190.0f, 64.0f), Vec2(10.0f, -22.0f));
    Rounded(*extra, 32.0f, P::Gold)->raycastTarget = false;
    Ui::Label* extraText =
        DynamicText(*Stretched("ExtraText", extra, Vec4(10.0f, 0.0f, 10.0f, 3.0f)), "", 32.0f, P::Ink);
    extraText->raycastTarget = false;
    extra->SetActive(false);

    // Added after the card's other children so that it lies over the icon, the texts and both
    // pills.
    GameObject* cover = Stretched("Disabled", card);
    Rounded(*cover, 44.0f, WithAlpha(P::InkSoft, 0.55f));
    cover->SetActive(false);

    auto* upgrade = root->AddComponent<StartUpgradeButton>();
    upgrade->SetStartType(type);
    upgrade->targetButton = button;
    upgrade->upgradeLevelTextField = level;
    upgrade->upgradePriceTextField = price;
    upgrade->extraRewardedTextField = extraText;
    upgrade->disableRoot = cover;
    // The two lists must mirror the starting state above: what opens in rewarded mode starts
    // inactive, what closes starts active. A new element that belongs to one mode has to join the
    // matching list.
    upgrade->openOnRewarded = {advertPill, extra};
    upgrade->closeOnRewarded = {pricePill};
    *upgrade->valueCurve = asset.valueCurve;
    *upgrade->priceCurve = asset.priceCurve;
    upgrade->prefixForExtra = asset.prefixForExtra;
    upgrade->suffixForExtra = asset.suffixForExtra;
    upgrade->priceSuffix = "";  // the coin beside the price says what it is
    upgrade->extraRoot = extra;
    upgrade->animator = breathe;
    return upgrade;
}

// The start panel: the income and start-level upgrades side by side above the steering hint.
void BuildStartUpgradePanel(GameObject& root) {
    root.AddComponent<Ui::RectTransform>()->Stretch();
    // These components go on the root and not on the panel, which is switched off below. RunClock
    // in particular has to outlast the panel's display, because it times the run that follows.
    root.AddComponent<UpgradeFeedback>();
    root.AddComponent<RunClock>();
    auto* manager = root.AddComponent<StartUpgradeManager>();
    GameObject* panel = Stretched("Panel", &root);
    manager->mainRoot = panel;
    // Cards 400 wide centred at -218 and 218 leave a gap of 36 between them. In landscape the same
    // pair moves to opposite sides, 80 in from each edge.
    manager->startUpgradeButtonList.emplace_back(BuildUpgradeButton(
        panel, StartTypes::Income, Bottom, Vec2(-218.0f, -600.0f), Vec2(0.0f, 1.0f), Vec2(80.0f, -420.0f)));
    manager->startUpgradeButtonList.emplace_back(BuildUpgradeButton(
        panel, StartTypes::Level, Bottom, Vec2(218.0f, -600.0f), Vec2(1.0f, 1.0f), Vec2(-80.0f, -420.0f)));
    panel->SetActive(false);
}

// The end upgrades under the win screen's card: shield and power for the next bonus section.
void BuildEndUpgradeChoice(GameObject& root) {
    root.AddComponent<Ui::RectTransform>()->Stretch();
    auto* choice = root.AddComponent<EndUpgradeChoice>();
    // There is no inner panel here: the buttons hang straight from the root, so showing or hiding
    // the choice means switching the root itself.
    choice->buttonList.emplace_back(BuildUpgradeButton(
        &root, StartTypes::Shield, Bottom, Vec2(-218.0f, -36.0f), Vec2(0.0f, 1.0f), Vec2(80.0f, -420.0f)));
    choice->buttonList.emplace_back(BuildUpgradeButton(&root, StartTypes::Power, Bottom, Vec2(218.0f, -36.0f),
                                                       Vec2(1.0f, 1.0f), Vec2(-80.0f, -420.0f)));
}

// One stage mark: a faint disc with a gold one on top as the toggle's graphic. It is display only,
// so the toggle is not interactable and its state comes from code through ProgressToggle.
void BuildProgressPart(GameObject& root) {
    root.AddComponent<Ui::RectTransform>()->Place(Vec2(0.0f, 0.5f), Vec2(64.0f));
    Ui::Image* ring = Sprite(root, Ui::SpriteFactory::Circle(64), WithAlpha(White, 0.35f));
    ring->raycastTarget = false;
    GameObject* check = Element("Check", &root, Center, Vec2(48.0f));
    Ui::Image* mark = Sprite(*check, Ui::SpriteFactory::Circle(48), P::Gold);
    mark->raycastTarget = false;
    auto* toggle = root.AddComponent<Ui::Toggle>();
    toggle->graphic = mark;
    toggle->interactable = false;
    auto* part = root.AddComponent<ProgressToggle>();
    part->toggle = toggle;
    part->toggleCheckImage = mark;
}

// The run's progress on the win screen: the run time on a timer label, five marks for the level's
// place in its stage and a bar filling up.
void BuildTimedProgress(GameObject& root) {
    root.AddComponent<Ui::RectTransform>()->Stretch();
    GameObject* panel = Element("Progress", &root, Top, Vec2(780.0f, 150.0f), Vec2(0.0f, 250.0f));
    Rounded(*panel, 75.0f, P::Hud)->raycastTarget = false;
    GameObject* timerBox = Element("Timer", panel, Vec2(0.0f, 0.5f), Vec2(190.0f, 110.0f), Vec2(24.0f, 0.0f));
    Ui::Label* timer = DynamicText(*timerBox, "0:00", 64.0f, White);
    timer->raycastTarget = false;

    // The row is exactly as wide as its marks: five of 64 plus four gaps of 50 make 520. A change
    // to LevelsPerStage, the mark size or the spacing needs a new width here.
    GameObject* parts = Element("Parts", panel, Vec2(0.0f, 0.0f), Vec2(520.0f, 64.0f), Vec2(230.0f, 18.0f));
    auto* row = parts->AddComponent<Ui::HorizontalLayoutGroup>();
    row->spacing = 50.0f;
    row->childAlignment = Ui::TextAnchor::MiddleCenter;
    GameObject* track = Element("Bar", panel, Vec2(0.0f, 1.0f), Vec2(520.0f, 30.0f), Vec2(230.0f, -28.0f));
    Rounded(*track, 15.0f, WithAlpha(White, 0.25f))->raycastTarget = false;
    GameObject* fill = Stretched("Fill", track, Vec4(4.0f));
    Ui::Image* bar = Fill(*fill, P::Gold);
    // A filled image shows the share given by fillAmount, so the bar starts empty and grows from
    // zero.
    bar->type = Ui::Image::Type::Filled;
    bar->fillMethod = Ui::Image::FillMethod::Horizontal;
    bar->fillAmount = 0.0f;
    bar->raycastTarget = false;

    auto* manager = root.AddComponent<ProgressManager>();
    manager->progressImage = bar;
    manager->fillSpeed = 1.5f;
    // The marks are referred to by prefab name, so ProgressPart has to be registered before the
    // manager creates them.
    manager->partToggleTemplate = UpgradePanels::ProgressPart;
    manager->partCount = RunProgressPresenter::LevelsPerStage;
    manager->partToggleSpawnRoot = &parts->GetTransform();
    // Both sprites are 48 across, the size of the check image in BuildProgressPart, so swapping
    // one for the other keeps the mark's size.
    manager->completedPartToggleSprite = Ui::SpriteFactory::Circle(48);
    manager->currentPartToggleSprite = Ui::SpriteFactory::Ring(48, 10.0f);
    manager->timerTextField = timer;
    manager->timerComboTextStartParent = &panel->GetTransform();
    manager->coinSpawnRoot = &panel->GetTransform();
    manager->textSpawnRoot = &panel->GetTransform();
    manager->motivationTexts = {"Great!", "Awesome!", "Keep rolling!"};
    // The scale goes from 1 up to 1.25 halfway and back to 1, so the pulse ends at the size it
    // began with.
    manager->boingScaleCurve =
        Engine::Curve({{0.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 1.25f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
    // The three callbacks look up their effect manager at the time of the call and keep no pointer
    // to it. Without one, the effect is skipped and the progress goes on.
    manager->spawnCoins = [](Engine::Vec3 at, int count, int value) {
        if (CoinSpawner* coins = CoinSpawner::Instance())
            coins->SpawnCoins(at, count, value, false, true, false);
    };
    manager->playFloatingText = [](const std::string& text, float duration, Engine::Transform* parent) {
        if (auto* texts = VantorCore::FloatingTextManager::Instance())
            texts->PlayFloatingText(text, duration, Engine::Vec3(0.0f), parent, true, 5.0f);
    };
    manager->playComboText = [](int value, const std::string& text, Engine::Transform* from,
                                Engine::Transform* to) {
        if (auto* texts = VantorCore::FloatingTextManager::Instance())
            texts->PlayComboText(value, text, 5.0f, from, to, 5.0f);
    };
    auto* presenter = root.AddComponent<RunProgressPresenter>();
    // Present returns at once while this reference is unset, so an enable that comes before the
    // assignment fills in nothing.
    presenter->progress = manager;
}

}  // namespace

void UpgradeFeedback::PlayPurchaseEffect() {
    PlayFx::ButtonPurchase();
}

void UpgradeFeedback::PlayLevelUpParticle() {
    if (PlayerManager* player = PlayerManager::Instance()) player->PlayLevelUpParticle();
}

void UpgradeFeedback::ReportStartUpgrade(const std::string& eventName, int newLevel, StartTypes type) {
    VantorParams params;
    params.Set("new_upgrade_level", static_cast<int32_t>(newLevel))
        .Set("start_upgrade_name", std::string(StartTypeName(type)));
    PublisherEvents::VantorEvent(eventName, params, false);
}

// The text is stored and logged before the floating text is tried, so LastNotice is right even
// when no text manager exists.
void UpgradeFeedback::ShowNotice(const std::string& text) {
    lastNotice = text;
    Engine::Log::Info(text);
    if (auto* texts = VantorCore::FloatingTextManager::Instance())
        texts->PlayFloatingText(text, 1.6f, Engine::Vec3(0.0f), &GetTransform(), true, 1.0f);
}

// Dropping the old link first keeps a repeated Awake from playing the sound twice per click. The
// handler captures this, which is why OnDestroy disconnects it too. A click during a squash starts
// it over from zero.
void PressPunch::Awake() {
    clickLink.Disconnect();
    if (auto* button = GetComponent<Ui::Button>())
        clickLink = button->onClick.Connect([this] {
            elapsed = 0.0f;
            PlayFx::StoreButtonClick();
        });
}

// A negative elapsed means idle. Otherwise half a sine wave shrinks the button and brings it back:
// with the default depth 0.08 and duration 0.16, the scale is 0.92 after 0.08 seconds and 1 again
// at the end.
void PressPunch::Update() {
    if (elapsed < 0.0f) return;
    // Unscaled time lets the squash finish even when the game's time scale is zero.
    elapsed += Engine::Time::UnscaledDeltaTime();
    // The clamp makes a long frame land on the end of the wave, at full size, instead of running
    // past it into a swelling.
    const float u = std::min(elapsed / duration, 1.0f);
    GetTransform().SetLocalScale(Engine::Vec3(1.0f - depth * std::sin(u * 3.14159265f)));
    if (u >= 1.0f) elapsed = -1.0f;
}

// Update does not run while disabled, so a card hidden in mid-squash would come back shrunken
// without this reset.
void PressPunch::OnDisable() {
    elapsed = -1.0f;
    GetTransform().SetLocalScale(Engine::Vec3(1.0f));
}

// Runs on enable and in every LateUpdate, but moves the element only when the orientation differs
// from the one last applied. The starting value -1 matches neither, so the first successful call
// always places it.
void OrientationPlacement::Apply() {
    Engine::World* world = Engine::World::TryCurrent();
    const Engine::Ui::UiSystem* ui = world ? world->GetSystem<Engine::Ui::UiSystem>() : nullptr;
    auto* rect = GetComponent<Ui::RectTransform>();
    // Leaves before landscape is recorded, so a call made too early is simply tried again in the
    // next frame.
    if (!ui || !rect) return;
    const Vec2 screen = ui->ScreenSize();
    // A square screen counts as portrait.
    const int now = screen.x > screen.y ? 1 : 0;
    if (now == landscape) return;
    landscape = now;
    // Place takes a size as well, so the current one is passed back and only anchor and position
    // change.
    const Vec2 size = rect->sizeDelta;
    if (now)
        rect->Place(landscapeAnchor, size, landscapePosition);
    else
        rect->Place(portraitAnchor, size, portraitPosition);
}

// Follows the game state to time a run: InGame at 12.0 and Finished at 47.2 give 35.2 seconds.
// Without a state handler at this moment nothing is connected, and LastRunSeconds stays 0.
void RunClock::Start() {
    if (auto* handler = VantorCore::GameStateHandler::Instance())
        stateLink = handler->OnGameStateChanged.Connect([this](VantorCore::GameState s) {
            // Returning to InGame during a run does not restart the clock, because runStartedAt is
            // already set.
            if (s == VantorCore::GameState::InGame && runStartedAt < 0.0)
                runStartedAt = Engine::Time::TimeSinceStart();
            if (s == VantorCore::GameState::Finished && runStartedAt >= 0.0) {
                runSeconds = Engine::Time::TimeSinceStart() - runStartedAt;
                // Marks the clock as stopped, so a second Finished leaves the result alone and the
                // next InGame starts a new run.
                runStartedAt = -1.0;
            }
            // Going back to Init drops an unfinished run but keeps the last finished time.
            if (s == VantorCore::GameState::Init) runStartedAt = -1.0;
        });
}

void RunProgressPresenter::OnEnable() {
    Present();
}

void RunProgressPresenter::Present() {
    ProgressManager* manager = progress.Get();
    if (!manager) return;
    IProgressSaveHost* host = FindEconomyService<IProgressSaveHost>();
    const auto save = host ? host->SharedProgress() : nullptr;
    // The level just won is the one before the saved level number's next.
    const int won = save ? std::max(1, save->levelNumber) : 1;
    // Places the level in its stage, counting from 0: level 5 gives 4 and fills all five marks,
    // level 6 gives 0 and fills one, level 7 gives 1 and fills two. The lower limit of 1 above
    // keeps a saved 0 from giving -1, which would fill none.
    const int part = (won - 1) % LevelsPerStage;
    manager->InitProgressSlider();
    for (int i = 0; i <= part; ++i) manager->SetProgressPart(i, 1.0f);
    manager->IncreaseProgress(1.0f);
    // The time is rounded to whole seconds, so 35.2 is shown as 35. If the clock is missing, the
    // label keeps its present text, and the pulse below still plays.
    if (Ui::Label* timer = manager->timerTextField.Get())
        if (const RunClock* clock = FindEconomyService<RunClock>())
            timer->SetText(
                TimeHelper::ConvertSecondsToTimerString(Engine::RoundToInt(clock->LastRunSeconds())));
    manager->PlayBoingTimer();
}

namespace UpgradePanels {

// Both orientations get the same anchor and position, so turning the screen leaves the button
// where it is.
StartUpgradeButton* BuildChoiceButton(Engine::GameObject* parent, StartTypes type, Engine::Vec2 position) {
    return BuildUpgradeButton(parent, type, Center, position, Center, position);
}

void Register() {
    Engine::Prefabs::Register(StartUpgradePanel, BuildStartUpgradePanel);
    Engine::Prefabs::Register(EndUpgradeChoice, BuildEndUpgradeChoice);
    Engine::Prefabs::Register(TimedProgress, BuildTimedProgress);
    Engine::Prefabs::Register(ProgressPart, BuildProgressPart);
}

}  // namespace UpgradePanels

}  // namespace Game
