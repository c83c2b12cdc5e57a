/*
 * Builds the popup layer in code and registers a builder for each of its prefabs. Register stores
 * the start-upgrade button builder and ties prefab names to functions that fill an empty root
 * object. The canvas builder creates the PopupManager and gives it the table from popup kind to
 * prefab name, so opening a kind later runs the matching builder. The dialogs share DialogFrame,
 * Animate and RoleButton, and the builders put the widgets they make into the popup's or card's
 * fields, through which the popup code reaches them. Cards are not built with their dialogs: a
 * dialog holds a card template name and a place to spawn into.
 */
#include "game/popups/PopupPrefabs.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/SpriteFactory.h"
#include "game/economy/StartUpgradeButton.h"
#include "game/popups/Cards.h"
#include "game/popups/GenericOffers.h"
#include "game/popups/OfferPopups.h"
#include "game/popups/PopupManager.h"
#include "game/popups/Tabs.h"
#include "game/popups/UpgradeMenus.h"
#include "game/presentation/CanvasOrientationMatch.h"
#include "game/presentation/ShellMotion.h"
#include "game/presentation/ShellPalette.h"
#include "game/presentation/ShellWidgets.h"

namespace Game::PopupPrefabs {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec4;
namespace Ui = Engine::Ui;
namespace P = ShellPalette;
using namespace ShellWidgets;

// Register fills this and BuildOfferChoice reads it. It is empty until then, so it has to be
// tested before it is called.
UpgradeButtonBuilder& ButtonBuilder() {
    static UpgradeButtonBuilder builder;
    return builder;
}

// The panel pops past its size and settles, as a phone game's popups do.
Engine::Curve PopCurve() {
    // The middle key puts the scale at 1.1 when the curve is 0.62 through, a tenth past full size,
    // and the last key brings it back to 1.0.
    return Engine::Curve({{0.0f, 0.0f, 0.0f, 2.6f}, {0.62f, 1.1f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
}

void Animate(PopupBase& popup, float duration) {
    popup.openingDuration = duration;
    popup.fillBackgroundImageAlphaDuration = 0.3f;
    popup.scaleCurveX = PopCurve();
    popup.scaleCurveY = PopCurve();
    popup.scaleCurveZ = Engine::Curve::Linear(0.0f, 1.0f, 1.0f, 1.0f);
}

// A pill button in a holder that carries its role, so hiding the role hides the lip as well.
template <class Role>
Role* RoleButton(const std::string& name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 position,
                 Color face, Color lip, const std::string& caption, float captionSize) {
    // The holder is 10 units taller than the pill, and the pill sits at its upper edge, which
    // leaves room for the lip beneath. A 560 by 124 pill gets a 560 by 134 holder.
    GameObject* holder = Element(name, parent, anchor, size + Vec2(0.0f, 10.0f), position);
    Ui::Button* button =
        PillButton("Pill", holder, Vec2(0.5f, 0.0f), size, Vec2(0.0f), face, lip, caption, captionSize);
    // Off reads as off: a button that cannot be pressed goes grey and pale.
    button->colors.disabled = Color(0.62f, 0.64f, 0.70f, 0.75f);
    // The role goes on the holder, not on the pill, so its GetGameObject covers the pill, the lip
    // and anything added to the button.
    auto* role = holder->AddComponent<Role>();
    role->button = button;
    // The caption label is looked up after PillButton has made it. Builders that want a price,
    // count or time in place of the caption take it from here through ButtonText.
    role->buttonText = button->GetGameObject().GetComponentInChildren<Ui::Label>(true);
    return role;
}

// A play badge at a rewarded button's left: the advert it costs.
void AdvertBadge(PopupButtonBase& role) {
    // A role without a button gets no badge, since the badge is a child of the button.
    Ui::Button* b = role.Button();
    if (!b) return;
    GameObject* badge =
        Element("Advert", &b->GetGameObject(), Vec2(0.0f, 0.5f), Vec2(64.0f), Vec2(22.0f, -2.0f));
    // Pictures laid over a button do not take raycasts, so a touch on the badge still reaches the
    // button beneath it.
    Sprite(*badge, Ui::SpriteFactory::Circle(64), White)->raycastTarget = false;
    Icon(*Element("Play", badge, Center, Vec2(34.0f), Vec2(3.0f, 0.0f)), Ui::IconKind::Play, 34, P::SkyDeep);
    // Registered with the role, so the badge can be hidden apart from the button when no advert
    // can be had.
    role.hideWhileUnavailable.emplace_back(badge);
}

// What DialogFrame hands back for further filling. The panel moves and scales as a whole, the body
// is the paper card that content goes into, and the title is the ribbon's label. The pointers do
// not own; the objects belong to the scene.
struct Frame {
    GameObject* panel = nullptr;
    GameObject* body = nullptr;
    Ui::Label* title = nullptr;
};

// The full-screen dim, the panel that pops in with its ribbon title, and the close cross that
// shows after a moment.
Frame DialogFrame(GameObject& root, PopupBase& popup, Vec2 size, const std::string& title, Color ribbon,
                  Color ribbonLip, float closeDelay) {
    // The root fills the canvas so that the dim covers all of it. The dim and the panel are
    // separate children, which lets the panel scale while the dim stays full size.
    root.AddComponent<Ui::RectTransform>()->Stretch();
    GameObject* dim = Stretched("Backdrop", &root);
    popup.backgroundImage = Fill(*dim, P::Backdrop);
    Frame f;
    f.panel = Element("Panel", &root, Center, size, Vec2(0.0f, -20.0f));
    // The panel is what the opening animation scales. The card, the ribbon and the cross are its
    // children and pop in with it.
    popup.midGroundImage = &f.panel->GetTransform();
    f.body = Card("Card", f.panel, Center, size, Vec2(0.0f), 56.0f, P::Paper);
    // Lip and band have the same size, but the lip sits 10 units lower (-52 against -62), so a
    // strip of it shows under the band. Both are 140 narrower than the dialog: an 880 dialog gets
    // a 740 ribbon.
    GameObject* lip = Element("RibbonLip", f.panel, Top, Vec2(size.x - 140.0f, 128.0f), Vec2(0.0f, -52.0f));
    Rounded(*lip, 64.0f, ribbonLip)->raycastTarget = false;
    GameObject* band = Element("Ribbon", f.panel, Top, Vec2(size.x - 140.0f, 128.0f), Vec2(0.0f, -62.0f));
    Rounded(*band, 64.0f, ribbon)->raycastTarget = false;
    f.title = DynamicText(*Stretched("Title", band, Vec4(30.0f, 0.0f, 30.0f, 4.0f)), title, 60.0f, White);
    f.title->raycastTarget = false;
    Ui::Button* close = RoundIconButton("Close", f.panel, Vec2(1.0f, 0.0f), 96.0f, Vec2(-10.0f, 10.0f),
                                        Ui::IconKind::Cross, P::InkSoft, White);
    popup.closeButton = close;
    popup.hasCloseButton = true;
    // The delay is chosen per dialog: 1.5 for the offers, 1.0 for the reminder, 0 for the upgrade
    // menus and the end-of-level choice.
    popup.closeButtonDuration = closeDelay;
    return f;
}

// One layout serves three popup kinds, which differ in title, kind and ribbon colours. The type
// passed in has to be the kind that the canvas table maps to this prefab.
void BuildOfferPopup(GameObject& root, const std::string& title, PopupType type, Color ribbon, Color lip) {
    auto* popup = root.AddComponent<SpecialOfferPopup>();
    popup->popupType = type;
    Animate(*popup, 0.45f);
    Frame f = DialogFrame(root, *popup, Vec2(880.0f, 960.0f), title, ribbon, lip, 1.5f);
    popup->titleTextField = f.title;
    GameObject* cards = Element("Cards", f.body, Center, Vec2(800.0f, 860.0f), Vec2(0.0f, 40.0f));
    // Left empty here. The offer's card is made from offerCardTemplate under this root once the
    // popup has an offer to show.
    popup->spawnRoot = &cards->GetTransform();
    popup->offerCardTemplate = PopupPrefabs::OfferCard;
}

// One offer as a card: the picture in a glowing disc, the name, the description, a duration, and
// the four ways of taking it (only the ones the offer uses are shown).
void BuildOfferCard(GameObject& root) {
    // Stretched, so the card takes the size of the spawn root it is placed in (800 by 860 in the
    // offer dialogs). The offsets below count down from its top edge and up from its bottom edge.
    root.AddComponent<Ui::RectTransform>()->Stretch();
    auto* card = root.AddComponent<Game::OfferCard>();
    // A soft ring of rays turning behind the picture.
    GameObject* halo = Element("Halo", &root, Top, Vec2(360.0f), Vec2(0.0f, 30.0f));
    // Two rings share one centre: the first is 360 across, the second 360 - 50 = 310.
    for (int i = 0; i < 2; ++i) {
        GameObject* ray = Element("Rays" + std::to_string(i), halo, Center, Vec2(360.0f - 50.0f * i));
        Sprite(*ray, Ui::SpriteFactory::Ring(static_cast<int>(360 - 50 * i), 26.0f),
               WithAlpha(P::Gold, 0.35f))
            ->raycastTarget = false;
    }
    halo->AddComponent<Breathe>()->amount = 0.06f;
    // The disc is centred on the halo: 30 + 360 / 2 and 85 + 250 / 2 both give 210. Change a size
    // and its offset together, or the two drift apart.
    GameObject* disc = Element("Disc", &root, Top, Vec2(250.0f), Vec2(0.0f, 85.0f));
    Sprite(*disc, Ui::SpriteFactory::Circle(250), P::Gold)->raycastTarget = false;
    disc->AddComponent<Breathe>()->amount = 0.04f;
    GameObject* picture = Element("Picture", disc, Center, Vec2(150.0f));
    card->offerImage = Icon(*picture, Ui::IconKind::Star, 150, White);
    // The three text rows are stacked without gaps: the name runs from 400 to 490, the description
    // from 490 to 560, and the duration starts at 560. The texts stay empty until the card is
    // given its offer.
    card->offerNameTextField =
        DynamicText(*Element("Name", &root, Top, Vec2(760.0f, 90.0f), Vec2(0.0f, 400.0f)), "", 64.0f, P::Ink);
    card->descriptionTextField = DynamicText(
        *Element("Description", &root, Top, Vec2(760.0f, 70.0f), Vec2(0.0f, 490.0f)), "", 44.0f, P::InkSoft);
    card->offerDurationTextField = DynamicText(
        *Element("Duration", &root, Top, Vec2(300.0f, 56.0f), Vec2(0.0f, 560.0f)), "", 40.0f, P::Coral);

    const Vec2 size(560.0f, 124.0f);
    // Rewarded, unlock and direct share the upper place, so at most one of them can show at a
    // time; price has the lower place and can stand under any of them. The lower holder reaches 24
    // + 134 = 158 up from the bottom edge and the upper one begins at 170, which leaves a gap of
    // 12.
    const Vec2 upper(0.0f, -170.0f);
    const Vec2 lower(0.0f, -24.0f);
    auto* rewarded = RoleButton<RewardedButtonBase>("Rewarded", &root, Bottom, size, upper, P::SkyDeep,
                                                    Color(0.14f, 0.28f, 0.70f, 1.0f), "Claim", 52.0f);
    AdvertBadge(*rewarded);
    rewarded->GetGameObject().AddComponent<Breathe>()->amount = 0.03f;
    card->rewardedButton = rewarded;
    auto* unlock = RoleButton<UnlockRewardButton>("Unlock", &root, Bottom, size, upper, P::SkyDeep,
                                                  Color(0.14f, 0.28f, 0.70f, 1.0f), "Unlock", 52.0f);
    AdvertBadge(*unlock);
    // This card keeps the count in a label of its own at the button's right edge, so the caption
    // "Unlock" stays. Without a button the label goes on the card root, and the field is set
    // either way.
    unlock->counterTextField =
        DynamicText(*Element("Counter", unlock->Button() ? &unlock->Button()->GetGameObject() : &root,
                             Vec2(1.0f, 0.5f), Vec2(120.0f, 60.0f), Vec2(-20.0f, -2.0f)),
                    "0/0", 40.0f, White);
    card->unlockRewardButton = unlock;
    auto* price =
        RoleButton<PricePopupButton>("Price", &root, Bottom, size, lower, P::Green, P::GreenDeep, "0", 52.0f);
    // The coin hangs on the pill itself, so it disappears along with the price button.
    if (Ui::Button* b = price->Button())
        Icon(*Element("Coin", &b->GetGameObject(), Vec2(0.0f, 0.5f), Vec2(66.0f), Vec2(24.0f, -2.0f)),
             Ui::IconKind::Coin, 66, P::Gold);
    card->priceButton = price;
    auto* direct = RoleButton<DirectPopupButton>("Direct", &root, Bottom, size, upper, P::Green, P::GreenDeep,
                                                 "Claim", 56.0f);
    direct->GetGameObject().AddComponent<Breathe>()->amount = 0.03f;
    card->directButton = direct;
}

// The one-time offer: a small strip under the level pill, not in the way of the first touch.
void BuildMiniOffer(GameObject& root) {
    // Placed at a fixed size instead of stretched, and built without DialogFrame, so there is no
    // dim behind it and play can go on around the strip.
    root.AddComponent<Ui::RectTransform>()->Place(Top, Vec2(760.0f, 190.0f), Vec2(0.0f, 230.0f));
    auto* popup = root.AddComponent<MiniOfferPopup>();
    popup->popupType = PopupType::MiniOffer;
    Animate(*popup, 0.35f);
    GameObject* panel = Card("Panel", &root, Center, Vec2(760.0f, 190.0f), Vec2(0.0f), 48.0f, P::Paper);
    // With no dim to keep still, the root itself can be scaled, and the close cross on it scales
    // along.
    popup->midGroundImage = &root.GetTransform();
    GameObject* disc = Element("Disc", panel, Vec2(0.0f, 0.5f), Vec2(130.0f), Vec2(26.0f, 0.0f));
    Sprite(*disc, Ui::SpriteFactory::Circle(130), P::Gold)->raycastTarget = false;
    popup->offerImage =
        Icon(*Element("Picture", disc, Center, Vec2(80.0f)), Ui::IconKind::ArrowUp, 80, White);
    Text(*Element("Caption", panel, Vec2(0.0f, 0.0f), Vec2(300.0f, 56.0f), Vec2(176.0f, 30.0f)),
         "Start level", 38.0f, P::InkSoft, true, Engine::TextAlignH::Left);
    popup->offerNameTextField =
        DynamicText(*Element("Name", panel, Vec2(0.0f, 0.0f), Vec2(300.0f, 80.0f), Vec2(176.0f, 84.0f)), "+0",
                    66.0f, P::Ink, Engine::TextAlignH::Left);
    // The four buttons below share this size and the same place at the right edge. They are
    // alternatives for one offer, so only one should be active at a time.
    const Vec2 size(280.0f, 110.0f);
    auto* rewarded =
        RoleButton<RewardedButtonBase>("Rewarded", panel, Vec2(1.0f, 0.5f), size, Vec2(-26.0f, -5.0f),
                                       P::SkyDeep, Color(0.14f, 0.28f, 0.70f, 1.0f), "Get", 44.0f);
    AdvertBadge(*rewarded);
    popup->rewardedButton = rewarded;
    auto* unlock =
        RoleButton<UnlockRewardButton>("Unlock", panel, Vec2(1.0f, 0.5f), size, Vec2(-26.0f, -5.0f),
                                       P::SkyDeep, Color(0.14f, 0.28f, 0.70f, 1.0f), "Get", 44.0f);
    popup->unlockRewardButton = unlock;
    popup->priceButton = RoleButton<DefaultPopupButton>(
        "Price", panel, Vec2(1.0f, 0.5f), size, Vec2(-26.0f, -5.0f), P::Green, P::GreenDeep, "0", 44.0f);
    // The price is written into the button's own label, replacing the "0" it was built with.
    popup->priceTextField = popup->priceButton->ButtonText();
    popup->normalButton = RoleButton<DefaultPopupButton>(
        "Normal", panel, Vec2(1.0f, 0.5f), size, Vec2(-26.0f, -5.0f), P::Green, P::GreenDeep, "Get", 44.0f);
    // Hangs on the root rather than on the panel, pushed 14 units past the top right corner.
    Ui::Button* close = RoundIconButton("Close", &root, Vec2(1.0f, 0.0f), 64.0f, Vec2(14.0f, -14.0f),
                                        Ui::IconKind::Cross, P::InkSoft, White);
    popup->closeButton = close;
    popup->hasCloseButton = true;
}

// The end upgrades after a level: shield and power for the next bonus section, and a button to go on.
void BuildOfferChoice(GameObject& root) {
    // The kind shown by OpenOfferChoice in the manager, which fills in the upgrades after opening.
    auto* popup = root.AddComponent<OfferChoicePopup>();
    popup->popupType = PopupType::OfferChoice;
    Animate(*popup, 0.45f);
    Frame f = DialogFrame(root, *popup, Vec2(960.0f, 760.0f), "Power up!", P::Orange, P::OrangeDeep, 0.0f);
    Text(*Element("Hint", f.body, Top, Vec2(820.0f, 60.0f), Vec2(0.0f, 120.0f)), "For the next bonus run",
         42.0f, P::InkSoft);
    // Without a builder the dialog still opens, just with no upgrade buttons in it. The same holds
    // for a single button: a null result is left out, so buttonList holds no null entries.
    if (ButtonBuilder()) {
        // The two buttons stand 218 to either side of the centre. Shield is added first, so it
        // comes first in buttonList.
        for (auto [type, x] : {std::pair{StartTypes::Shield, -218.0f}, std::pair{StartTypes::Power, 218.0f}})
            if (StartUpgradeButton* b = ButtonBuilder()(f.body, type, Vec2(x, 0.0f)))
                popup->buttonList.emplace_back(b);
    }
    // The cross stays for a quick exit; the big button says what it does.
    auto* next =
        RoleButton<DefaultPopupButton>("Continue", f.body, Bottom, Vec2(520.0f, 124.0f), Vec2(0.0f, -40.0f),
                                       P::Green, P::GreenDeep, "Continue", 56.0f);
    popup->closeButton = next->Button();
    popup->hasCloseButton = true;
}

// Used by both the upgrade menus and the reminder. The root has a fixed size of 800 by 200,
// because the cards are stacked by a vertical layout group and each needs a height of its own.
void BuildUpgradeCard(GameObject& root) {
    root.AddComponent<Ui::RectTransform>()->Place(Top, Vec2(800.0f, 200.0f));
    auto* card = root.AddComponent<Game::UpgradeCard>();
    GameObject* body = Card("Body", &root, Center, Vec2(800.0f, 200.0f), Vec2(0.0f), 40.0f, P::PaperShade);
    GameObject* highlight = Stretched("Highlight", body);
    Rounded(*highlight, 40.0f, WithAlpha(P::Gold, 0.35f))->raycastTarget = false;
    // The tint covers the whole body and takes no raycasts, so the buttons of a highlighted card
    // still work.
    card->highlightImage = highlight->GetComponent<Ui::Image>();
    GameObject* disc = Element("Disc", body, Vec2(0.0f, 0.5f), Vec2(140.0f), Vec2(24.0f, 0.0f));
    card->upgradeImage = Sprite(*disc, Ui::SpriteFactory::Circle(140), P::Sky);
    card->upgradeNameTextField =
        DynamicText(*Element("Name", body, Vec2(0.0f, 0.0f), Vec2(340.0f, 60.0f), Vec2(184.0f, 30.0f)), "",
                    42.0f, P::Ink, Engine::TextAlignH::Left);
    card->upgradeLevelTextField =
        DynamicText(*Element("Level", body, Vec2(0.0f, 0.0f), Vec2(120.0f, 60.0f), Vec2(184.0f, 100.0f)), "0",
                    40.0f, P::InkSoft, Engine::TextAlignH::Left);
    // The progress slider and the duration text lie over the same area (both start at x 300, near
    // y 110), so a card should show one or the other.
    GameObject* slider = Element("Slider", body, Vec2(0.0f, 0.0f), Vec2(200.0f, 26.0f), Vec2(300.0f, 118.0f));
    Rounded(*slider, 13.0f, WithAlpha(P::InkSoft, 0.25f))->raycastTarget = false;
    // Holds the slider's root object, not its image, so the track and the fill are switched
    // together.
    card->sliderRootImage = slider;
    Ui::Image* fill = Fill(*Stretched("Fill", slider, Vec4(3.0f)), P::Green);
    // A filled image is drawn in proportion to fillAmount, from 0 for nothing to 1 for the full
    // track. It starts at 0, so no progress shows before the card is set. The margin of 3 leaves a
    // 194 by 20 bar in the 200 by 26 track.
    fill->type = Ui::Image::Type::Filled;
    fill->fillAmount = 0.0f;
    card->fillImage = fill;
    card->durationTextField =
        DynamicText(*Element("Duration", body, Vec2(0.0f, 0.0f), Vec2(200.0f, 50.0f), Vec2(300.0f, 108.0f)),
                    "", 36.0f, P::Coral, Engine::TextAlignH::Left);
    GameObject* done = Element("Done", body, Vec2(1.0f, 0.5f), Vec2(90.0f), Vec2(-40.0f, 0.0f));
    card->finishProgressImage = Icon(*done, Ui::IconKind::Tick, 90, P::Green);
    const Vec2 size(240.0f, 100.0f);
    // Price, direct and timer share this place at the right edge, one at a time. Rewarded and
    // unlock share a second place to the left: the first place ends 24 + 240 = 264 from the edge
    // and the second begins at 280, a gap of 16.
    const Vec2 at(-24.0f, -5.0f);
    card->priceButton = RoleButton<PricePopupButton>("Price", body, Vec2(1.0f, 0.5f), size, at, P::Green,
                                                     P::GreenDeep, "0", 44.0f);
    card->directButton = RoleButton<DirectPopupButton>("Direct", body, Vec2(1.0f, 0.5f), size, at, P::Green,
                                                       P::GreenDeep, "Free", 44.0f);
    auto* rewarded =
        RoleButton<RewardedButtonBase>("Rewarded", body, Vec2(1.0f, 0.5f), size, Vec2(-280.0f, -5.0f),
                                       P::SkyDeep, Color(0.14f, 0.28f, 0.70f, 1.0f), "Get", 40.0f);
    card->rewardedButton = rewarded;
    auto* unlock =
        RoleButton<UnlockRewardButton>("Unlock", body, Vec2(1.0f, 0.5f), size, Vec2(-280.0f, -5.0f),
                                       P::SkyDeep, Color(0.14f, 0.28f, 0.70f, 1.0f), "Get", 40.0f);
    // The count takes the place of the caption "Get", since this button is too small for the
    // separate counter label that the offer card has.
    unlock->counterTextField = unlock->ButtonText();
    card->unlockRewardButton = unlock;
    auto* timer = RoleButton<DefaultTimerButton>("Timer", body, Vec2(1.0f, 0.5f), size, at, P::Orange,
                                                 P::OrangeDeep, "", 44.0f);
    // The remaining time is the only text on this button, so it is built without a caption and the
    // counter writes into its label.
    timer->timerCounterTextField = timer->ButtonText();
    if (Ui::Button* b = timer->Button()) {
        // A thin bar near the pill's edge: the margins leave 240 - 20 = 220 across and 100 - 88 =
        // 12 in height.
        Ui::Image* timerFill =
            Fill(*Stretched("Remaining", &b->GetGameObject(), Vec4(10.0f, 80.0f, 10.0f, 8.0f)), White);
        timerFill->type = Ui::Image::Type::Filled;
        timerFill->raycastTarget = false;
        timer->timerFillImage = timerFill;
    }
    card->timerButton = timer;
}

// The upgrade menu: a tab per group of upgrade kinds, a page of cards under each.
void BuildUpgradeMenu(GameObject& root, PopupType type, bool tabs) {
    // Builds both the tabbed and the single menu. Pages and tab buttons are made in either case,
    // and useTabs tells the menu which way to work.
    auto* menu = root.AddComponent<UpgradePopupMenuBase>();
    menu->popupType = type;
    // Makes PopupManager keep the instance after its first opening and show the same one again, so
    // what is set up here has to hold for later openings too.
    menu->isPersistent = true;
    menu->useTabs = tabs;
    menu->upgradeCardTemplate = PopupPrefabs::UpgradeCard;
    Animate(*menu, 0.45f);
    Frame f = DialogFrame(root, *menu, Vec2(920.0f, 1400.0f), "Upgrades", P::SkyDeep,
                          Color(0.14f, 0.28f, 0.70f, 1.0f), 0.0f);
    menu->titleTextFieldList.emplace_back(f.title);
    GameObject* tabRow = Element("Tabs", f.body, Top, Vec2(840.0f, 110.0f), Vec2(0.0f, 110.0f));
    auto* group = tabRow->AddComponent<TabGroupBase>();
    menu->tabGroup = group;
    // One row per tab: its caption and the upgrade kinds listed on its page. The name is also used
    // for the object names, such as "BallPage" and "BallTab".
    const std::pair<const char*, std::vector<UpgradeType>> pages[] = {
        {"Ball", {UpgradeType::Player}},
        {"Crew", {UpgradeType::Department, UpgradeType::Volunteer}},
        {"Gear", {UpgradeType::Vehicle, UpgradeType::Water}}};
    // The tab buttons are centred at -280, 0 and 280. Each is 250 wide, so the gaps are 30 and the
    // row takes 810 of its 840. A fourth tab would need new positions.
    float x = -280.0f;
    int index = 0;
    for (const auto& [name, kinds] : pages) {
        // The pages lie on top of each other and the tab group picks the one to show. They start
        // at 240, 20 below the tab row, which ends at 220, and finish at 1340 in a body 1400 high.
        GameObject* page =
            Element(std::string(name) + "Page", f.body, Top, Vec2(840.0f, 1100.0f), Vec2(0.0f, 240.0f));
        auto* tabPage = page->AddComponent<UpgradeTabPage>();
        tabPage->upgradeTypeList = kinds;
        // The cards go into a column of their own inside the page, so the layout group arranges
        // nothing but cards.
        GameObject* column = Element("Cards", page, Top, Vec2(800.0f, 1100.0f));
        auto* layout = column->AddComponent<Ui::VerticalLayoutGroup>();
        layout->spacing = 24.0f;
        tabPage->upgradeCardSpawnRoot = &column->GetTransform();
        menu->upgradePagesList.emplace_back(tabPage);
        Ui::Button* tabButton = PillButton(std::string(name) + "Tab", tabRow, Center, Vec2(250.0f, 96.0f),
                                           Vec2(x, 0.0f), P::Sky, P::SkyDeep, name, 44.0f);
        auto* tab = tabButton->GetGameObject().AddComponent<UpgradeTabButton>();
        tab->tabPage = tabPage;
        // The tab type follows the order of the rows: 0, 1, 2. The clamp holds the cast at 2, so
        // any row added after the third would share the third one's type.
        tab->currentTabType = static_cast<TabType>(std::min(index, 2));
        tab->buttonImage = tabButton->GetComponent<Ui::Image>();
        // Both sprites are rounded rectangles and differ in corner radius. On a button 96 high, 48
        // gives fully round ends to the active tab, and 24 gives squarer corners to the others.
        tab->activeSprite = Ui::SpriteFactory::RoundedRect(48.0f).image;
        tab->deActiveSprite = Ui::SpriteFactory::RoundedRect(24.0f).image;
        group->tabButtonList.emplace_back(tab);
        x += 280.0f;
        ++index;
    }
}

// Shares the upgrade card with the menus, but as a plain list without tabs; the manager's
// OpenUpgradeReminder passes in the upgrades to show.
void BuildReminder(GameObject& root) {
    auto* popup = root.AddComponent<UpgradeReminderPopup>();
    popup->popupType = PopupType::ReminderMenu;
    Animate(*popup, 0.45f);
    Frame f =
        DialogFrame(root, *popup, Vec2(900.0f, 700.0f), "Don't miss it", P::Orange, P::OrangeDeep, 1.0f);
    popup->titleTextFieldList.emplace_back(f.title);
    // The column is 500 high. Two cards with the gap take 200 + 20 + 200 = 420; a third would
    // bring it to 640, more than the dialog has room for.
    GameObject* column = Element("Cards", f.body, Top, Vec2(800.0f, 500.0f), Vec2(0.0f, 150.0f));
    column->AddComponent<Ui::VerticalLayoutGroup>()->spacing = 20.0f;
    popup->spawnRoot = &column->GetTransform();
    popup->upgradeCardTemplate = PopupPrefabs::UpgradeCard;
}

// A small notice of a running cooldown, shrinking away when it ends.
void BuildCooldown(GameObject& root) {
    // Built like the mini offer, as a fixed strip whose root is what scales. It gets no close
    // button here, since the end of the cooldown is what takes it away.
    root.AddComponent<Ui::RectTransform>()->Place(Top, Vec2(640.0f, 150.0f), Vec2(0.0f, 380.0f));
    auto* popup = root.AddComponent<CooldownPopupBase>();
    popup->popupType = PopupType::CooldownPopup;
    Animate(*popup, 0.3f);
    Card("Panel", &root, Center, Vec2(640.0f, 150.0f), Vec2(0.0f), 40.0f, P::Paper);
    popup->midGroundImage = &root.GetTransform();
    GameObject* disc = Element("Disc", &root, Vec2(0.0f, 0.5f), Vec2(100.0f), Vec2(24.0f, 0.0f));
    popup->cooldownImage = Sprite(*disc, Ui::SpriteFactory::Circle(100), P::Sky);
    popup->cooldownName =
        DynamicText(*Element("Name", &root, Vec2(0.0f, 0.5f), Vec2(300.0f, 60.0f), Vec2(140.0f, 0.0f)), "",
                    40.0f, P::Ink, Engine::TextAlignH::Left);
    // "0:00" stands in the label until SetCard connects the popup to its target and clock.
    popup->counterTextField =
        DynamicText(*Element("Counter", &root, Vec2(1.0f, 0.5f), Vec2(160.0f, 70.0f), Vec2(-24.0f, 0.0f)),
                    "0:00", 52.0f, P::Coral);
}

// The bundles of the generic offers: what each says, and its picture.
std::vector<GenericOfferBundle> Bundles() {
    // Pictures are made at 150, the size of the picture slot on the offer card, so they are not
    // scaled there.
    auto icon = [](Ui::IconKind kind) { return Ui::SpriteFactory::Icon(kind, 150, White); };
    // The space at the start or end of a text is deliberate: it keeps the words apart from a
    // number joined on that side. Trimming it would run the two together.
    return {
        {GenericOfferTypes::StartWithScore, "Head Start", icon(Ui::IconKind::ArrowUp),
         "Start the next level at level "},
        {GenericOfferTypes::StartUpgradeLevel, "Bigger Ball", icon(Ui::IconKind::Star), " start levels"},
        {GenericOfferTypes::StartUpgradeIncome, "More Money", icon(Ui::IconKind::Coin), " income levels"},
        {GenericOfferTypes::EndUpgradeShield, "Shield Up", icon(Ui::IconKind::Lock), " shield levels"},
        {GenericOfferTypes::EndUpgradePower, "Power Up", icon(Ui::IconKind::Vibration), " power levels"},
        {GenericOfferTypes::BonusFinished, "Bonus Cash", icon(Ui::IconKind::Coin), "You earned "},
    };
}

// The popup layer: over the screens, under the floating texts and the fader.
void BuildPopupCanvas(GameObject& root) {
    root.AddComponent<Ui::RectTransform>();
    root.AddComponent<Ui::Canvas>()->sortOrder = 40;
    auto* scaler = root.AddComponent<Ui::CanvasScaler>();
    // Positions and sizes in these builders are in units of this 1080 by 1920 canvas. A match of 0
    // scales by width, so a screen 720 wide draws them at two thirds.
    scaler->referenceResolution = Vec2(1080.0f, 1920.0f);
    scaler->matchWidthOrHeight = 0.0f;
    root.AddComponent<CanvasOrientationMatch>();
    // Separate full-size layers for the mini offer and the cooldown notice. They are handed to the
    // manager below as spawn parents; other kinds go directly under the canvas root unless a
    // caller names a parent.
    GameObject* mini = Stretched("MiniOffers", &root);
    GameObject* cooldowns = Stretched("Cooldowns", &root);
    // A holder of zero size: it carries the offer components and draws nothing itself.
    GameObject* offers = Element("Offers", &root, Center, Vec2(0.0f));

    auto* once = offers->AddComponent<OneTimeSpecialOffer>();
    once->value = 3;
    once->offerName = "Start Boost";
    once->offerSprite = Ui::SpriteFactory::Icon(Ui::IconKind::ArrowUp, 80, White);
    auto* generic = offers->AddComponent<GenericOfferController>();
    generic->offerBundleList = Bundles();

    // The upgrade menu's button, under the store's card below the settings gear.
    Ui::Button* upgrades = RoundIconButton("UpgradesButton", &root, Vec2(0.0f, 0.0f), 100.0f,
                                           Vec2(44.0f, 384.0f), Ui::IconKind::ArrowUp, P::Hud, White);
    offers->AddComponent<UpgradeMenuOpener>()->button = upgrades;

    // On the canvas root, so the manager's own transform serves as the default parent for popups,
    // and hiding the manager's object hides the whole layer, the upgrades button included.
    auto* manager = root.AddComponent<PopupManager>();
    manager->miniOfferSpawnTransform = &mini->GetTransform();
    manager->cooldownSpawnTransform = &cooldowns->GetTransform();
    manager->oneTimeSpecialOffer = once;
    // The manager copies this table into PopupDict in its Awake, so it has to be complete by then.
    // Each name must also be registered below, and the builder behind it must add a PopupBase, or
    // LoadPopup logs an error and returns null.
    manager->popupBaseList = {
        {PopupType::OfferChoice, PopupPrefabs::OfferChoice},
        {PopupType::OfferCentered, PopupPrefabs::OfferCentered},
        {PopupType::OfferCentered2, PopupPrefabs::OfferCentered2},
        {PopupType::Offer, PopupPrefabs::Offer},
        {PopupType::MiniOffer, PopupPrefabs::MiniOffer},
        {PopupType::PopupUpgrade, PopupPrefabs::UpgradeMenu},
        {PopupType::PopupUpgradeSingle, PopupPrefabs::UpgradeMenuSingle},
        {PopupType::ReminderMenu, PopupPrefabs::UpgradeReminder},
        {PopupType::CooldownPopup, PopupPrefabs::Cooldown},
    };
}

}  // namespace

// Has to run before any of these prefabs is instantiated. The button builder is stored first
// because BuildOfferChoice looks it up when it runs, not when it is registered; an empty one is
// allowed.
void Register(UpgradeButtonBuilder buttons) {
    ButtonBuilder() = std::move(buttons);
    Engine::Prefabs::Register(PopupCanvas, BuildPopupCanvas);
    // These small lambdas capture nothing. They adapt the shared builder to the one-argument form
    // used here, adding the title, kind and colours of each prefab.
    Engine::Prefabs::Register(PopupPrefabs::OfferCentered, [](GameObject& root) {
        BuildOfferPopup(root, "Your reward", PopupType::OfferCentered, P::Coral, P::CoralDeep);
    });
    Engine::Prefabs::Register(PopupPrefabs::OfferCentered2, [](GameObject& root) {
        BuildOfferPopup(root, "Special offer", PopupType::OfferCentered2, P::Orange, P::OrangeDeep);
    });
    Engine::Prefabs::Register(PopupPrefabs::Offer, [](GameObject& root) {
        BuildOfferPopup(root, "Offer", PopupType::Offer, P::Orange, P::OrangeDeep);
    });
    Engine::Prefabs::Register(PopupPrefabs::OfferCard, BuildOfferCard);
    Engine::Prefabs::Register(PopupPrefabs::MiniOffer, BuildMiniOffer);
    Engine::Prefabs::Register(PopupPrefabs::OfferChoice, BuildOfferChoice);
    Engine::Prefabs::Register(PopupPrefabs::UpgradeCard, BuildUpgradeCard);
    // The two menu prefabs differ only in the kind and the tabs flag. Being separate kinds, they
    // are also kept as separate persistent instances, so a filter set on the single menu does not
    // touch the tabbed one.
    Engine::Prefabs::Register(PopupPrefabs::UpgradeMenu, [](GameObject& root) {
        BuildUpgradeMenu(root, PopupType::PopupUpgrade, true);
    });
    Engine::Prefabs::Register(PopupPrefabs::UpgradeMenuSingle, [](GameObject& root) {
        BuildUpgradeMenu(root, PopupType::PopupUpgradeSingle, false);
    });
    Engine::Prefabs::Register(PopupPrefabs::UpgradeReminder, BuildReminder);
    Engine::Prefabs::Register(PopupPrefabs::Cooldown, BuildCooldown);
}

}  // namespace Game::PopupPrefabs
