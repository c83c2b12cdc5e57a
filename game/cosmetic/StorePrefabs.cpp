/*
 * Builds the store in code: the two kinds of item button, the canvas with its tabs and action
 * buttons, and a stage in the world that holds the podium. Register files the builders under their
 * prefab names and has to run before Create, which instantiates the canvas by name and then adds
 * the stage. The builders wire the parts they make into the public fields of StoreUIManager, the
 * tabs and the item buttons, which do the work from there. Sizes are in units of the 1080 by 1920
 * reference screen, with vertical offsets growing downwards.
 */
#include "game/cosmetic/StorePrefabs.h"

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/cosmetic/CosmeticPrefabs.h"
#include "game/cosmetic/RemoteUserInterface.h"
#include "game/cosmetic/StoreCosmeticController.h"
#include "game/cosmetic/StoreUIManager.h"
#include "game/level/Level.h"
#include "game/level/Rotator.h"
#include "game/presentation/CanvasOrientationMatch.h"
#include "game/presentation/ShellMotion.h"
#include "game/presentation/ShellPalette.h"
#include "game/presentation/ShellWidgets.h"

namespace Game::StorePrefabs {

namespace {

using Engine::Color;
using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;
using Engine::Vec4;
namespace Ui = Engine::Ui;
namespace P = ShellPalette;
using namespace ShellWidgets;

constexpr Vec2 ItemSize{232.0f, 288.0f};
constexpr float ItemRadius = 40.0f;
constexpr Color UnlockedTint{0.87f, 0.94f, 1.0f, 1.0f};
constexpr Color WornTint{0.86f, 0.97f, 0.90f, 1.0f};

// The fill and border colours are drawn into the sprite, so the tint stays white; any other tint
// would colour both a second time.
StoreButtonSkin ItemSkin(float border, Color fill, Color borderColor = Engine::Colors::White) {
    return {Ui::SpriteFactory::RoundedRect(ItemRadius, border, fill, borderColor), Engine::Colors::White};
}

// One layout serves both item kinds; the type parameter decides which component, and with it which
// kind of item, the button stands for.
template <class ButtonType>
void BuildItemButton(GameObject& root) {
    root.AddComponent<Ui::RectTransform>()->Place(Vec2(0.0f), ItemSize);
    auto* item = root.AddComponent<ButtonType>();

    // Negative margins let the shadow reach past the button: 14 at the sides, 6 above and 22
    // below, which drops it by 8. It is made first so that the face is drawn over it.
    GameObject* shadow = Stretched("Shadow", &root, Vec4(-14.0f, -6.0f, -14.0f, -22.0f));
    auto* soft = shadow->AddComponent<Ui::Image>();
    soft->SetSprite(
        Ui::SpriteFactory::SoftShadow(ItemRadius + 14.0f, 14.0f, Color(0.02f, 0.04f, 0.12f, 0.28f)));
    // Decorations give up raycasts throughout this builder, so a press anywhere on the face
    // reaches the one button there.
    soft->raycastTarget = false;

    GameObject* face = Stretched("Background", &root);
    auto* background = face->AddComponent<Ui::Image>();
    auto* button = face->AddComponent<Ui::Button>();
    button->targetGraphic = background;

    Ui::Image* icon = Sprite(*Element("Icon", face, Top, Vec2(176.0f), Vec2(0.0f, 20.0f)), nullptr, White);
    icon->raycastTarget = false;

    Ui::Label* name = DynamicText(*Element("Name", face, Bottom, Vec2(216.0f, 56.0f), Vec2(0.0f, -22.0f)), "",
                                  30.0f, P::Ink);
    name->raycastTarget = false;
    // The name keeps to one line and is fitted to its 216 wide box, so a long one shrinks and does
    // not run over the neighbouring button.
    name->wrap = false;
    name->bestFit = true;

    GameObject* levelPill = Element("Level", face, Vec2(0.0f), Vec2(96.0f, 46.0f), Vec2(12.0f, 12.0f));
    Rounded(*levelPill, 23.0f, P::Gold)->raycastTarget = false;
    Ui::Label* level =
        DynamicText(*Stretched("Text", levelPill, Vec4(6.0f, 0.0f, 6.0f, 2.0f)), "Lv1", 28.0f, P::Ink);
    level->raycastTarget = false;

    GameObject* lock = Element("Lock", face, Vec2(1.0f, 0.0f), Vec2(64.0f), Vec2(-12.0f, 12.0f));
    Sprite(*lock, Ui::SpriteFactory::Circle(64), P::InkSoft)->raycastTarget = false;
    Icon(*Element("Icon", lock, Center, Vec2(38.0f)), Ui::IconKind::Lock, 38, White)->raycastTarget = false;
    // Starts hidden; UpdateButton shows it for a locked item.
    lock->SetActive(false);

    // StoreItemButtonBase checks these references before using them, so a part left out here
    // raises no error: it simply stops following the item's state.
    item->itemButton = button;
    item->backgroundImage = background;
    item->itemImageSprite = icon;
    item->lockImage = lock;
    item->cosmeticNameText = name;
    item->unlockLevelText = level;
    item->unlockLevelRoot = levelPill;
    // Since this skin has a sprite, Initialize keeps it and passes over the row's own skin. A new
    // resting look for these buttons has to be made here, not just in the tab's itemButtonSprite.
    item->showedSprite = ItemSkin(0.0f, P::PaperShade);
    item->unlockedSprite = ItemSkin(0.0f, UnlockedTint);
    item->purchasedSprite = ItemSkin(0.0f, P::Paper);
    // Worn and selected differ from the other states by a border, 8 wide in green and 10 wide in
    // orange, so they can be told apart even where the fills are close.
    item->useSprite = ItemSkin(8.0f, WornTint, P::Green);
    item->selectedSprite = ItemSkin(10.0f, P::Paper, P::Orange);
}

// An action button in a holder with its lip, so the two come and go together.
Ui::Button* ActionButton(GameObject* parent, const std::string& name, Color face, Color lip,
                         const std::string& caption) {
    // The store's five action buttons are built through here at the same spot, so they cover one
    // another unless at most one holder is shown, in line with the single action ChooseStoreAction
    // returns.
    GameObject* holder = Element(name + "Holder", parent, Top, Vec2(600.0f, 160.0f), Vec2(0.0f, 226.0f));
    holder->SetTag(StoreActionHolderTag);
    Ui::Button* button =
        PillButton(name, holder, Center, Vec2(560.0f, 140.0f), Vec2(0.0f, -6.0f), face, lip, caption, 64.0f);
    // The caller gets the button, not its holder. Hiding the button alone would leave the lip
    // behind, so the tagged holder is the object to switch.
    return button;
}

// Adds a tab's header to the tab row, but puts its item row and its component on the card. Both
// tabs place their rows in the same area, so the rows rely on being shown one at a time.
template <class Tab>
Tab* BuildTab(GameObject* card, GameObject* tabsRow, const std::string& caption, float x, bool first) {
    GameObject* tabObject = Element(caption + "Tab", tabsRow, Center, Vec2(460.0f, 112.0f), Vec2(x, 0.0f));
    Ui::Image* image = Rounded(*tabObject, 56.0f, P::PaperShade);
    auto* tabButton = tabObject->AddComponent<Ui::Button>();
    tabButton->targetGraphic = image;
    Ui::Label* text =
        Text(*Stretched("Caption", tabObject, Vec4(16.0f, 0.0f, 16.0f, 4.0f)), caption, 46.0f, P::InkSoft);
    text->raycastTarget = false;

    // The row: a masked viewport the width of the card, the buttons side by side in its content.
    GameObject* view = Element(caption + "Row", card, Top, Vec2(1080.0f, 320.0f), Vec2(0.0f, 576.0f));
    // Cuts off buttons that have scrolled past the edges of the card.
    view->AddComponent<Ui::RectMask>();
    auto* viewImage = view->AddComponent<Ui::Image>();
    viewImage->color = Color(1.0f, 1.0f, 1.0f, 0.0f);  // catches the drag between the buttons
    auto* scroll = view->AddComponent<Ui::ScrollRect>();
    scroll->horizontal = true;
    scroll->vertical = false;
    scroll->movementType = Ui::ScrollRect::MovementType::Elastic;
    scroll->inertia = true;
    GameObject* content = Engine::World::Current().CreateObject("Content", &view->GetTransform());
    auto* contentRect = content->AddComponent<Ui::RectTransform>();
    // The content is pinned to the viewport's left edge, takes its full height and has its pivot
    // on the left, so it grows to the right as buttons are added.
    contentRect->SetAnchors(Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f));
    contentRect->pivot = Vec2(0.0f, 0.5f);
    contentRect->sizeDelta = Vec2(0.0f, 0.0f);
    auto* row = content->AddComponent<Ui::HorizontalLayoutGroup>();
    row->spacing = 26.0f;
    row->padding.left = 44.0f;
    row->padding.right = 44.0f;
    row->padding.top = 12.0f;
    row->childAlignment = Ui::TextAnchor::MiddleLeft;
    // The width follows the buttons, which is what gives the scroll its range: five buttons of 232
    // with four gaps of 26 and 44 at either end come to 1352, more than the 1080 viewport, while
    // three come to 836 and fit.
    content->AddComponent<Ui::ContentSizeFitter>()->horizontalFit =
        Ui::ContentSizeFitter::FitMode::PreferredSize;
    scroll->content = contentRect;

    auto* tab = card->AddComponent<Tab>();
    tab->tabButton = tabButton;
    tab->buttonImage = image;
    tab->buttonText = text;
    tab->scrollRect = scroll;
    tab->itemButtonParent = &content->GetTransform();
    tab->isFirstTab = first;
    // Unlike the item skins, these carry their colour in the tint over a plain rounded sprite, so
    // the header is recoloured by the skin's colour.
    tab->tabButtonActiveSprite = {Ui::SpriteFactory::RoundedRect(56.0f), P::Orange};
    tab->tabButtonDeActiveSprite = {Ui::SpriteFactory::RoundedRect(56.0f), P::PaperShade};
    tab->tabTextActiveColor = White;
    tab->tabTextDeActiveColor = P::InkSoft;
    // The same resting look the item buttons carry themselves; it takes effect for a button prefab
    // that has no showedSprite image of its own.
    tab->itemButtonSprite = ItemSkin(0.0f, P::PaperShade);
    return tab;
}

void BuildStoreCanvas(GameObject& root) {
    root.AddComponent<Ui::RectTransform>();
    root.AddComponent<Ui::Canvas>()->sortOrder = 20;  // over the game's screens
    auto* scaler = root.AddComponent<Ui::CanvasScaler>();
    scaler->referenceResolution = Vec2(1080.0f, 1920.0f);
    scaler->matchWidthOrHeight = 0.0f;
    root.AddComponent<CanvasOrientationMatch>();
    // Added early so that the parts can be wired into it as they are built below.
    auto* store = root.AddComponent<StoreUIManager>();

    // The way in, on the start panel: a shop card under the settings gear.
    GameObject* open = Element("OpenButton", &root, Vec2(0.0f), Vec2(132.0f, 150.0f), Vec2(28.0f, 210.0f));
    GameObject* openLip = Element("Lip", open, Top, Vec2(120.0f), Vec2(0.0f, 8.0f));
    Rounded(*openLip, 34.0f, P::OrangeDeep)->raycastTarget = false;
    GameObject* openFace = Element("Face", open, Top, Vec2(120.0f));
    Ui::Image* openImage = Rounded(*openFace, 34.0f, P::Orange);
    openImage->raycastTarget = false;
    auto* hit = open->AddComponent<Ui::Image>();
    hit->color = Color(1.0f, 1.0f, 1.0f, 0.0f);  // the whole card and its caption take the press
    auto* openButton = open->AddComponent<Ui::Button>();
    // The press tints the visible face, not the clear image that catches it; tinting that one
    // would show nothing.
    openButton->targetGraphic = openImage;
    // A shopping bag: its handle, then the bag over the handle's lower half.
    GameObject* handle = Element("Handle", openFace, Center, Vec2(36.0f), Vec2(0.0f, -20.0f));
    Sprite(*handle, Ui::SpriteFactory::Ring(36, 7.0f), White)->raycastTarget = false;
    GameObject* bag = Element("Bag", openFace, Center, Vec2(68.0f, 54.0f), Vec2(0.0f, 12.0f));
    Rounded(*bag, 12.0f, White)->raycastTarget = false;
    Icon(*Element("Star", bag, Center, Vec2(34.0f), Vec2(0.0f, 2.0f)), Ui::IconKind::Star, 34, P::Orange)
        ->raycastTarget = false;
    GameObject* openCaption = Element("Caption", open, Bottom, Vec2(150.0f, 44.0f), Vec2(0.0f, 14.0f));
    Rounded(*openCaption, 22.0f, P::Hud)->raycastTarget = false;
    Text(*Stretched("Text", openCaption, Vec4(6.0f, 0.0f, 6.0f, 2.0f)), "STORE", 30.0f, White)
        ->raycastTarget = false;
    store->openButton = openButton;

    GameObject* screen = Stretched("Store", &root);
    // The open button hangs on the root, outside this screen, so it does not come and go with it.
    // Create later adds the stage to the same list.
    store->storeObjectList.emplace_back(screen);

    // Top: the money, the title ribbon and the way out.
    GameObject* lip = Element("RibbonLip", screen, Top, Vec2(520.0f, 120.0f), Vec2(0.0f, 78.0f));
    Rounded(*lip, 60.0f, P::Ink)->raycastTarget = false;
    GameObject* ribbon = Element("Ribbon", screen, Top, Vec2(520.0f, 120.0f), Vec2(0.0f, 68.0f));
    Rounded(*ribbon, 60.0f, P::SkyDeep)->raycastTarget = false;
    Text(*Stretched("Title", ribbon, Vec4(20.0f, 0.0f, 20.0f, 4.0f)), "STORE", 66.0f, White);

    GameObject* money = Element("Money", screen, Vec2(0.0f), Vec2(230.0f, 96.0f), Vec2(36.0f, 80.0f));
    Rounded(*money, 48.0f, P::Hud)->raycastTarget = false;
    Icon(*Element("Coin", money, Vec2(0.0f, 0.5f), Vec2(76.0f), Vec2(10.0f, 0.0f)), Ui::IconKind::Coin, 76,
         P::Gold);
    // The left inset of 92 clears the coin, which spans 10 to 86, and right alignment lets larger
    // sums grow towards it.
    store->moneyText = DynamicText(*Stretched("MoneyText", money, Vec4(92.0f, 0.0f, 24.0f, 2.0f)), "0", 50.0f,
                                   White, Engine::TextAlignH::Right);

    store->closeButton = RoundIconButton("CloseButton", screen, Vec2(1.0f, 0.0f), 104.0f, Vec2(-36.0f, 76.0f),
                                         Ui::IconKind::Cross, P::Coral, White);

    // Bottom: the card with the selected item, its action, the tabs and the rows, standing clear of
    // the advert banner's strip along the foot of the screen.
    GameObject* card =
        Card("Card", screen, Bottom, Vec2(1080.0f, 1010.0f), Vec2(0.0f, -110.0f), 64.0f, P::Paper);
    store->titleText =
        DynamicText(*Element("Title", card, Top, Vec2(960.0f, 84.0f), Vec2(0.0f, 34.0f)), "", 66.0f, P::Ink);
    Ui::Label* description = DynamicText(
        *Element("Description", card, Top, Vec2(900.0f, 100.0f), Vec2(0.0f, 116.0f)), "", 40.0f, P::InkSoft);
    description->wrap = true;
    store->descriptionText = description;

    // The caption is left empty because the cost label below takes its place.
    Ui::Button* buy = ActionButton(card, "BuyButton", P::Green, P::GreenDeep, "");
    Icon(*Element("Coin", &buy->GetGameObject(), Vec2(0.0f, 0.5f), Vec2(84.0f), Vec2(26.0f, -3.0f)),
         Ui::IconKind::Coin, 84, P::Gold)
        ->raycastTarget = false;
    store->costText = DynamicText(*Stretched("Cost", &buy->GetGameObject(), Vec4(100.0f, 0.0f, 40.0f, 6.0f)),
                                  "$0", 64.0f, White);
    store->buyButton = buy;

    Ui::Button* rewarded = ActionButton(card, "RewardedButton", P::SkyDeep, P::Ink, "GET IT");
    GameObject* badge =
        Element("Badge", &rewarded->GetGameObject(), Vec2(0.0f, 0.5f), Vec2(84.0f), Vec2(24.0f, -3.0f));
    Sprite(*badge, Ui::SpriteFactory::Circle(84), White)->raycastTarget = false;
    Icon(*Element("Play", badge, Center, Vec2(44.0f), Vec2(3.0f, 0.0f)), Ui::IconKind::Play, 44, P::SkyDeep)
        ->raycastTarget = false;
    store->rewardedButton = rewarded;
    Ui::Label* note = DynamicText(*Element("NoAdvert", card, Top, Vec2(800.0f, 48.0f), Vec2(0.0f, 380.0f)),
                                  StoreUIManager::NoAdvertText, 34.0f, P::InkSoft);
    // Hidden to begin with, so the note does not show beside an action it has nothing to do with.
    note->GetGameObject().SetActive(false);
    store->rewardedUnavailableText = note;

    store->selectButton = ActionButton(card, "SelectButton", P::Orange, P::OrangeDeep, "SELECT");
    Ui::Button* selected = ActionButton(card, "SelectedButton", P::PaperShade, P::InkSoft, "SELECTED");
    selected->colors.disabled = Engine::Colors::White;  // it says what is worn; it is not greyed out
    // The caption is found by its object name, so renaming it in the widget helper would quietly
    // leave the label in its default colour.
    if (Engine::Transform* caption = selected->GetTransform().Find("Caption"))
        if (auto* label = caption->GetGameObject().GetComponent<Ui::Label>()) label->color = P::GreenDeep;
    Icon(*Element("Tick", &selected->GetGameObject(), Vec2(0.0f, 0.5f), Vec2(64.0f), Vec2(40.0f, -3.0f)),
         Ui::IconKind::Tick, 64, P::Green)
        ->raycastTarget = false;
    store->selectedButton = selected;
    store->freeButton = ActionButton(card, "FreeButton", P::Green, P::GreenDeep, "FREE");

    GameObject* tabs = Element("Tabs", card, Top, Vec2(980.0f, 112.0f), Vec2(0.0f, 438.0f));
    // Headers of 460 centred at -246 and 246 leave a gap of 32 between them and span 952 of the
    // row's 980.
    store->storeTabCostumeList.emplace_back(BuildTab<StoreTabCostume>(card, tabs, "COSTUMES", -246.0f, true));
    store->storeTabAccessoryList.emplace_back(
        BuildTab<StoreTabAccessory>(card, tabs, "ACCESSORIES", 246.0f, false));
    // The prefab name is set here and not in BuildTab because the two tab types keep it in
    // differently named fields.
    store->storeTabCostumeList.back()->storeItemButtonCostume = CostumeButton;
    store->storeTabAccessoryList.back()->storeItemButtonAccessory = AccessoryButton;
}

}  // namespace

void Register() {
    Engine::Prefabs::Register(CostumeButton, BuildItemButton<StoreItemButtonCostume>);
    Engine::Prefabs::Register(AccessoryButton, BuildItemButton<StoreItemButtonAccessory>);
    Engine::Prefabs::Register(StoreCanvas, BuildStoreCanvas);
    // The level reaches the component through this hook, so it is attached to levels once Register
    // has run. The check keeps a level that already has one from getting a second, whose Start
    // would run the same test again.
    Level::AddRemoteUserInterface = [](GameObject& level) {
        if (!level.GetComponent<RemoteUserInterface>()) level.AddComponent<RemoteUserInterface>();
    };
}

GameObject* Create() {
    GameObject* canvas = Engine::Instantiate(StoreCanvas);
    auto* store = canvas ? canvas->GetComponent<StoreUIManager>() : nullptr;
    // A canvas without the store component, or a null one, is handed back as it is, with no stage
    // made for it.
    if (!store) return canvas;
    // The podium and its camera, in the world, shown with the screen.
    GameObject* stage = Engine::World::Current().CreateObject("StoreStage");
    stage->GetTransform().SetPosition(Vec3(0.0f, PodiumHeight, 0.0f));
    if (GameObject* podium = Engine::Instantiate(CosmeticPrefabs::StorePodium, &stage->GetTransform())) {
        if (auto* controller = podium->GetComponent<StoreCosmeticController>()) {
            if (Engine::Transform* spot = controller->targetParent.Get()) {
                // The turning goes on the parent that CreateCurrent puts models under, so each new
                // model turns without a component of its own and the spin carries on across a
                // change of item.
                auto* turn = spot->GetGameObject().AddComponent<Rotator>();
                turn->rotateAngle = 40.0f;
            }
        }
    }
    GameObject* eye = Engine::World::Current().CreateObject("StoreCamera", &stage->GetTransform());
    // The camera spot and the look target are set even if the podium prefab could not be made, so
    // the store has both transforms either way. The view drops 3.2 over a distance of 7.2, from
    // 1.2 above the stage's origin to 2 below it.
    eye->GetTransform().SetLocalPosition(Vec3(0.0f, 1.2f, -7.2f));
    store->podiumCameraTransform = &eye->GetTransform();
    // Looked at from a little above and below the model, so it stands in the open part of the
    // screen over the store's card.
    GameObject* look = Engine::World::Current().CreateObject("StoreLook", &stage->GetTransform());
    look->GetTransform().SetLocalPosition(Vec3(0.0f, -2.0f, 0.0f));
    store->podiumLookTarget = &look->GetTransform();
    // Listed beside the screen, so that whatever the store does to show or hide its objects takes
    // in the podium as well.
    store->storeObjectList.emplace_back(stage);
    return canvas;
}

}  // namespace Game::StorePrefabs
