/*
 * Builds the advert screen, the banner, the rating prompt and the win screen's multiplier meter in
 * code, and registers each builder under a prefab name. A builder lays out the objects, hands
 * references to the component that works with them, and leaves the visible content inactive at
 * first. Register has to run before CreatePersistent, which instantiates three of these prefabs by
 * name and also creates the ads manager and the reward note for the whole run. The meter is
 * registered with the rest but not instantiated there.
 */
#include "game/ads/AdsPrefabs.h"

#include <cmath>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/AdScreen.h"
#include "game/ads/AdsManager.h"
#include "game/ads/LevelEndRewardManager.h"
#include "game/ads/SpinController.h"
#include "game/ads/StoreReview.h"
#include "game/presentation/CanvasOrientationMatch.h"
#include "game/presentation/ShellMotion.h"
#include "game/presentation/ShellPalette.h"
#include "game/presentation/ShellPrefabs.h"
#include "game/presentation/ShellWidgets.h"

namespace Game::AdsPrefabs {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec4;
namespace Ui = Engine::Ui;
namespace P = ShellPalette;
using namespace ShellWidgets;

// Sizes in the canvases built on this are units of the 1080 by 1920 reference, so the banner's
// 1080 frame spans its full width. The sort orders passed in are 900 for the banner, 2500 for the
// rating prompt and 3000 for the advert screen: an advert covers the prompt, and the prompt covers
// the banner.
void CanvasRoot(GameObject& root, int sortOrder, bool raycast) {
    root.AddComponent<Ui::RectTransform>();
    auto* canvas = root.AddComponent<Ui::Canvas>();
    canvas->sortOrder = sortOrder;
    canvas->raycastEnabled = raycast;
    auto* scaler = root.AddComponent<Ui::CanvasScaler>();
    scaler->referenceResolution = Vec2(1080.0f, 1920.0f);
    scaler->matchWidthOrHeight = 0.0f;
    root.AddComponent<CanvasOrientationMatch>();
}

// A text button without a lip: it hides and shows as one object.
Ui::Button* TextButton(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 position,
                       const std::string& caption, float captionSize, Color color) {
    GameObject* go = Element(name, parent, anchor, size, position);
    // A fill with zero alpha shows nothing but gives the button a graphic the size of the whole
    // element, so the target is not just the letters.
    Ui::Image* hit = Fill(*go, WithAlpha(White, 0.0f));
    auto* button = go->AddComponent<Ui::Button>();
    button->targetGraphic = hit;
    Text(*Stretched("Caption", go), caption, captionSize, color);
    return button;
}

void BuildAdScreen(GameObject& root) {
    CanvasRoot(root, 3000, true);  // over every screen, the fader too
    // The component sits on the root while the child holds everything visible. Hiding the child at
    // the end therefore leaves AdScreen itself on an active object.
    auto* screen = root.AddComponent<AdScreen>();
    GameObject* content = Stretched("Advert", &root);
    screen->root = content;
    screen->background = Fill(*content, P::SkyDeep);
    GameObject* tag = Element("Tag", content, Vec2(0.0f, 0.0f), Vec2(260.0f, 70.0f), Vec2(40.0f, 60.0f));
    Rounded(*tag, 35.0f, WithAlpha(P::Ink, 0.6f));
    // Texts that AdScreen keeps a reference to are made with DynamicText; fixed wording uses Text
    // and is not handed over.
    screen->kindText =
        DynamicText(*Stretched("Kind", tag, Vec4(12.0f, 0.0f, 12.0f, 2.0f)), "ADVERT", 30.0f, White);
    tag->GetComponent<Ui::RectTransform>()->sizeDelta = Vec2(380.0f, 70.0f);
    GameObject* art = Element("Art", content, Vec2(0.5f, 0.4f), Vec2(620.0f));
    screen->art = Sprite(*art, Ui::SpriteFactory::Circle(620), P::Gold);
    Sprite(*Element("Shine", art, Vec2(0.3f, 0.3f), Vec2(160.0f)), Ui::SpriteFactory::Circle(160),
           WithAlpha(White, 0.5f));
    Icon(*Element("Star", art, Center, Vec2(300.0f)), Ui::IconKind::Star, 300, White);
    screen->brandText = DynamicText(*Element("Brand", content, Vec2(0.5f, 0.62f), Vec2(1000.0f, 120.0f)),
                                    "Sample Advert", 84.0f, White);
    Text(*Element("Pitch", content, Vec2(0.5f, 0.69f), Vec2(1000.0f, 80.0f)), "Play free today!", 52.0f,
         WithAlpha(White, 0.85f), false);
    GameObject* ringHolder = Element("Countdown", content, Vec2(0.5f, 0.8f), Vec2(150.0f));
    Sprite(*ringHolder, Ui::SpriteFactory::Ring(150, 14.0f), WithAlpha(White, 0.25f));
    // Two rings of the same size and thickness lie on top of each other: the faint one below is
    // the full track, and this filled one is handed to the screen as the countdown. Changing the
    // size or thickness of one means changing both.
    Ui::Image* ring = Sprite(*Stretched("Ring", ringHolder), Ui::SpriteFactory::Ring(150, 14.0f), White);
    ring->type = Ui::Image::Type::Filled;
    ring->fillMethod = Ui::Image::FillMethod::Radial360;
    ring->fillOrigin = 2;
    screen->countdownRing = ring;
    screen->countdownText = DynamicText(
        *Element("CountdownText", content, Vec2(0.5f, 0.88f), Vec2(1040.0f, 80.0f)), "", 44.0f, White);
    screen->closeButton =
        RoundIconButton("CloseButton", content, Vec2(1.0f, 0.0f), 110.0f, Vec2(-40.0f, 50.0f),
                        Ui::IconKind::Cross, WithAlpha(P::Ink, 0.6f), White);
    content->SetActive(false);
}

void BuildBanner(GameObject& root) {
    CanvasRoot(root, 900, false);  // drawn over the level's screens; taps go through to them
    auto* banner = root.AddComponent<Banner>();
    GameObject* frame = Element("Frame", &root, Bottom, Vec2(1080.0f, 132.0f));
    banner->root = frame;
    GameObject* creative = Stretched("Creative", frame);
    Fill(*creative, WithAlpha(P::Ink, 0.85f));
    Text(*Element("Tag", creative, Vec2(0.0f, 0.5f), Vec2(120.0f, 50.0f), Vec2(20.0f, 0.0f)), "AD", 32.0f,
         P::Gold);
    Text(*Stretched("Line", creative, Vec4(150.0f, 0.0f, 40.0f, 2.0f)), "Sample banner: play free today!",
         40.0f, White, false);
    banner->creative = creative;
    // The creative and its frame are switched separately and both start off. As the creative is a
    // child of the frame, it is seen only when both are active.
    creative->SetActive(false);
    frame->SetActive(false);
}

void BuildRatePrompt(GameObject& root) {
    CanvasRoot(root, 2500, true);
    auto* prompt = root.AddComponent<RatePrompt>();
    GameObject* content = Stretched("Prompt", &root);
    prompt->root = content;
    Fill(*content, P::Backdrop);
    GameObject* card = Card("Card", content, Center, Vec2(860.0f, 620.0f), Vec2(0.0f), 56.0f, P::Paper);
    Text(*Element("Title", card, Top, Vec2(760.0f, 90.0f), Vec2(0.0f, 60.0f)), "Enjoying Vantor Roll?", 64.0f,
         P::Ink);
    Text(*Element("Ask", card, Top, Vec2(760.0f, 70.0f), Vec2(0.0f, 160.0f)), "Tap a star to rate it.", 46.0f,
         P::InkSoft, false);
    for (int i = 0; i < 5; ++i) {
        // The stars stand 150 apart at -300, -150, 0, 150 and 300. At 130 wide that leaves gaps of
        // 20 and a row of 730, inside the card's 860.
        GameObject* star = Element("Star" + std::to_string(i + 1), card, Top, Vec2(130.0f),
                                   Vec2(-300.0f + 150.0f * static_cast<float>(i), 260.0f));
        Ui::Image* image = Icon(*star, Ui::IconKind::Star, 130, P::Gold);
        image->raycastTarget = true;  // the star itself is what the finger taps
        auto* button = star->AddComponent<Ui::Button>();
        button->targetGraphic = image;
        // Buttons are added from left to right, so index 0 is Star1 and index 4 is Star5; the
        // position in the list is what tells the rating.
        prompt->starButtons.emplace_back(button);
    }
    prompt->notNowButton = TextButton("NotNow", card, Bottom, Vec2(400.0f, 100.0f), Vec2(0.0f, -40.0f),
                                      "NOT NOW", 48.0f, P::InkSoft);
    content->SetActive(false);
}

// The sectors sweep through this many degrees either side of straight up.
constexpr float SweepDegrees = 60.0f;

// Unlike the other builders this adds no canvas of its own: the root only stretches over its
// parent, so the meter has to be placed inside an existing canvas.
void BuildSpinWheel(GameObject& root) {
    root.AddComponent<Ui::RectTransform>()->Stretch();
    auto* spin = root.AddComponent<SpinController>();
    // The needle's limits and the sectors below come from the same constant, so the needle's
    // travel ends exactly at the outer edges of the first and last sectors.
    spin->zRotateValueMin = -SweepDegrees;
    spin->zRotateValueMax = SweepDegrees;
    // Low on the screen, under the win screens' cards and over the banner's strip.
    GameObject* panel = Element("Meter", &root, Bottom, Vec2(1000.0f, 400.0f), Vec2(0.0f, -150.0f));
    spin->root = panel;
    Rounded(*panel, 48.0f, WithAlpha(P::Ink, 0.82f));
    const Vec2 pivot(0.0f, 330.0f);  // the needle's foot, from the panel's top centre
    const float radius = 290.0f;
    const float band = 96.0f;
    // The whole sweep of 120 degrees is shared by five sectors, 24 degrees each. The 5 here, the
    // loop bound and the lengths of both arrays must change together.
    const float sector = 2.0f * SweepDegrees / 5.0f;
    // The width of one sector at the tiles' inner radius, so that straight tiles do not overlap
    // there: 2 * (290 - 96) * tan(12 degrees) is about 82.5, and taking 6 off for a gap leaves
    // about 76.5. The factor with pi turns degrees into radians for std::tan.
    const float width = 2.0f * (radius - band) * std::tan(sector * 0.5f * 3.14159265f / 180.0f) - 6.0f;
    // These labels are only drawn. The builder gives SpinController the angle limits but no
    // multipliers, so a change here alters the picture and not what the controller works out.
    const char* names[] = {"x2", "x3", "x5", "x3", "x2"};
    const Color colors[] = {P::Sky, P::Green, P::Orange, P::Green, P::Sky};
    for (int i = 0; i < 5; ++i) {
        // From the right end (needle at 0) to the left end (needle at 1), as the needle turns.
        const float centre = -SweepDegrees + sector * (static_cast<float>(i) + 0.5f);
        // The centres come out at -48, -24, 0, 24 and 48 degrees. Each arm is an empty holder as
        // long as the radius, turned about its foot, which carries its tile round the arc and
        // tilts it to match.
        GameObject* arm = Element("Sector" + std::to_string(i), panel, Top, Vec2(width, radius), pivot);
        // A pivot at the bottom centre puts the foot of the arm on the shared point, so every
        // sector turns about the same spot as the needle.
        arm->GetComponent<Ui::RectTransform>()->pivot = Vec2(0.5f, 1.0f);
        arm->GetTransform().SetLocalEulerAngles(Engine::Vec3(0.0f, 0.0f, centre));
        GameObject* tile = Element("Tile", arm, Top, Vec2(width, band), Vec2(0.0f, band * 0.5f));
        Rounded(*tile, 18.0f, colors[i])->raycastTarget = false;
        Text(*Stretched("Label", tile, Vec4(0.0f, 0.0f, 0.0f, 4.0f)), names[i], 46.0f, White);
    }
    // Made after the sectors so that it is drawn over them. It has the same foot and pivot as the
    // arms, and at 270 long it stops 20 short of the outer radius.
    GameObject* needle = Element("Needle", panel, Top, Vec2(16.0f, radius - 20.0f), pivot);
    needle->GetComponent<Ui::RectTransform>()->pivot = Vec2(0.5f, 1.0f);
    Rounded(*needle, 8.0f, White)->raycastTarget = false;
    // The hub comes after the needle and covers its foot.
    Sprite(*Element("Hub", panel, Top, Vec2(56.0f), pivot), Ui::SpriteFactory::Circle(56), White);
    spin->rotateRoot = needle;
    GameObject* claim = Element("Claim", panel, Vec2(1.0f, 0.0f), Vec2(250.0f, 90.0f), Vec2(-20.0f, 120.0f));
    Icon(*Element("Coin", claim, Vec2(0.0f, 0.5f), Vec2(64.0f), Vec2(0.0f, 0.0f)), Ui::IconKind::Coin, 64,
         P::Gold);
    spin->claimTextField =
        DynamicText(*Stretched("Amount", claim, Vec4(74.0f, 0.0f, 0.0f, 2.0f)), "0", 64.0f, P::Gold);
    Ui::Button* spinButton = PillButton("SpinButton", panel, Vec2(1.0f, 1.0f), Vec2(250.0f, 110.0f),
                                        Vec2(-20.0f, -40.0f), P::Orange, P::OrangeDeep, "SPIN", 56.0f);
    spinButton->GetGameObject().AddComponent<Breathe>();
    Text(*Element("AdTag", panel, Vec2(1.0f, 1.0f), Vec2(250.0f, 50.0f), Vec2(-20.0f, -160.0f)),
         "watch an advert", 32.0f, WithAlpha(White, 0.75f), false);
    spin->spinButton = spinButton;
    spin->skipButton = TextButton("SkipButton", panel, Vec2(0.0f, 1.0f), Vec2(250.0f, 110.0f),
                                  Vec2(20.0f, -40.0f), "NO THANKS", 40.0f, WithAlpha(White, 0.8f));
    // The skip button starts hidden separately from the panel, so activating the panel alone does
    // not bring it up.
    spin->skipButton->GetGameObject().SetActive(false);
    panel->SetActive(false);
}

}  // namespace

// Maps names to builders; nothing is built until a name is instantiated. CreatePersistent relies
// on the first three names, so this call comes first.
void Register() {
    Engine::Prefabs::Register(AdScreenCanvas, BuildAdScreen);
    Engine::Prefabs::Register(BannerCanvas, BuildBanner);
    Engine::Prefabs::Register(RatePromptCanvas, BuildRatePrompt);
    Engine::Prefabs::Register(ShellPrefabs::SpinWheel, BuildSpinWheel);
}

// With DestroyAds on, no manager is made, the service reference is let go on return and the result
// is null, so callers must check it. The reward note and the three screens are created either way.
AdsManager* CreatePersistent(std::shared_ptr<Services::IAdvertisingService> service, std::string appKey) {
    Engine::World& world = Engine::World::Current();
    AdsManager* manager = nullptr;
    if (!AdsManager::DestroyAds()) {
        GameObject* go = world.CreateObject("AdsManager");
        manager = go->AddComponent<AdsManager>();
        // Set after AddComponent, which is early enough because Awake does not use either value;
        // InitAds reads them, and it is reached from Start. The manager's object is kept across
        // scenes by its own Awake, so it is not marked here.
        manager->service = std::move(service);
        manager->appkey = std::move(appKey);
    }
    // Notes each won level's reward item; it lives as long as the run does.
    GameObject* note = world.CreateObject("LevelEndRewardManager");
    note->AddComponent<Ui::RectTransform>();
    note->AddComponent<LevelEndRewardManager>();
    world.DontDestroyOnLoad(note);
    // A prefab that gives no object is skipped, and the remaining screens are still created.
    for (const char* prefab : {AdScreenCanvas, BannerCanvas, RatePromptCanvas})
        if (GameObject* go = Engine::Instantiate(prefab)) world.DontDestroyOnLoad(go);
    return manager;
}

}  // namespace Game::AdsPrefabs
