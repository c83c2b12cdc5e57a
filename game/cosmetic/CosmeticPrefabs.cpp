/*
 * Builds the cosmetic objects in code and registers each builder under a prefab name, so that
 * other code can create them by that name. Register walks the catalogue and ties each item to
 * builders for its worn object, its store model and its silhouette, then adds the fixed prefabs.
 * Nothing is built at registration: a builder runs when its prefab is created, and reads the
 * item's look then. DressBall and DecorateCollectable work on existing objects instead, adding the
 * components that wear the items and telling them where to put them.
 */
#include "game/cosmetic/CosmeticPrefabs.h"

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/RectTransform.h"
#include "game/cosmetic/CosmeticCatalogue.h"
#include "game/cosmetic/CosmeticControllers.h"
#include "game/cosmetic/CosmeticObject.h"
#include "game/cosmetic/CostumePreviewTrigger.h"
#include "game/cosmetic/LevelEndUIReciver.h"
#include "game/cosmetic/SpecialOfferCostumeRoot.h"
#include "game/cosmetic/StoreCosmeticController.h"
#include "game/player/PlayerCostumeController.h"
#include "game/presentation/ShellMotion.h"
#include "game/presentation/ShellPalette.h"
#include "game/presentation/ShellPrefabs.h"
#include "game/presentation/ShellWidgets.h"

namespace Game::CosmeticPrefabs {

namespace {

using Engine::GameObject;
using Engine::Vec2;
using Engine::Vec3;
using Engine::Vec4;
namespace P = ShellPalette;
using namespace ShellWidgets;

GameObject& Child(GameObject& parent, const char* name, const Vec3& at = Vec3(0.0f)) {
    GameObject* go = Engine::World::Current().CreateObject(name, &parent.GetTransform());
    go->GetTransform().SetLocalPosition(at);
    return *go;
}

// The ball a store model stands on, as the game draws the player.
CosmeticPart Ball() {
    CosmeticPart ball;
    ball.scale = Vec3(2.0f);
    ball.colour = Engine::Color(1.0f, 0.78f, 0.10f, 1);
    return ball;
}

// The model, rings and trail get separate children because CostumeObject handles them differently:
// the model stays as built, each ring is switched by scale, and the trail may be moved to another
// parent.
void BuildWornCostume(GameObject& root, const CostumeData& item) {
    auto* costume = root.AddComponent<CostumeObject>();
    CosmeticLookBuilder::AddParts(Child(root, "Model"), item.look.parts);
    GameObject& rings = Child(root, "Rings");
    // The order of the rings matters: a ring's place in the list sets the scale at which it
    // appears, so the catalogue must list them from the smallest ball to the largest.
    for (const CosmeticPart& ring : item.look.rings)
        costume->evolationRing.emplace_back(&CosmeticLookBuilder::AddPart(rings, ring));
    // A costume without trail parts leaves trailTransform unset, and ChangeTrailParent and
    // OnDisable then do nothing for it.
    if (!item.look.trail.empty()) {
        GameObject& trail = Child(root, "Trail");
        CosmeticLookBuilder::AddParts(trail, item.look.trail);
        costume->trailTransform = &trail.GetTransform();
        costume->targetTrailScale = item.look.trailScale;
    }
}

// Store models get no CostumeObject, so the rings are added as plain parts and all show at once,
// whatever the ball's scale. The trail is left out. The silhouette flag goes to every part, the
// ball included, so that the whole shape is drawn alike.
void BuildShopModel(GameObject& root, const CosmeticData& item, bool withBall, bool silhouette) {
    GameObject& model = Child(root, "Model");
    if (withBall) CosmeticLookBuilder::AddPart(model, Ball(), silhouette);
    CosmeticLookBuilder::AddParts(model, item.look.parts, silhouette);
    CosmeticLookBuilder::AddParts(model, item.look.rings, silhouette);
}

// Each builder holds its own shared pointer to the item, so the item stays alive for as long as
// the registration does, even if the catalogue is released. Capturing a reference here would leave
// the builder with a dangling item.
void RegisterItem(const std::shared_ptr<const CostumeData>& item) {
    Engine::Prefabs::Register(item->cosmeticBlueprint,
                              [item](GameObject& root) { BuildWornCostume(root, *item); });
    Engine::Prefabs::Register(item->shopBlueprint,
                              [item](GameObject& root) { BuildShopModel(root, *item, true, false); });
    Engine::Prefabs::Register(item->siluetShopBlueprint,
                              [item](GameObject& root) { BuildShopModel(root, *item, true, true); });
    // The decoration is optional: an empty name means the costume has none, and nothing is
    // registered for it.
    if (!item->collectableParticleBlueprint.empty())
        Engine::Prefabs::Register(item->collectableParticleBlueprint, [item](GameObject& root) {
            root.AddComponent<CosmeticObject>();
            CosmeticLookBuilder::AddParts(root, item->look.collectable);
        });
}

void RegisterItem(const std::shared_ptr<const AccessoryData>& item) {
    // The entry for wearing no accessory still has an (empty) object, so choosing it takes the
    // previous accessory off.
    Engine::Prefabs::Register(CosmeticCatalogue::WornPrefab(item->cosmeticName), [item](GameObject& root) {
        root.AddComponent<AccessoryObject>();
        if (item->isCreated) CosmeticLookBuilder::AddParts(root, item->look.parts);
    });
    // Accessories are shown without a ball, unlike costumes, which pass true for withBall.
    Engine::Prefabs::Register(item->shopBlueprint,
                              [item](GameObject& root) { BuildShopModel(root, *item, false, false); });
    Engine::Prefabs::Register(item->siluetShopBlueprint,
                              [item](GameObject& root) { BuildShopModel(root, *item, false, true); });
}

// The gate: two posts and a lintel over the road, the preview model standing on the lintel, and a
// trigger across the road between the posts.
void BuildPreviewGate(GameObject& root) {
    auto* gate = root.AddComponent<CostumePreviewTrigger>();
    GameObject& visible = Child(root, "Root");
    const Engine::Color post{0.98f, 0.62f, 0.85f, 1};
    const Engine::Color glow{0.85f, 0.55f, 1.0f, 0.35f};
    // The posts' centres stand at x = -3.2 and 3.2, so they are 6.4 apart; the lintel's width of
    // 6.8 and the trigger's width of 6.4 go with this distance and should change with it.
    for (float x : {-3.2f, 3.2f}) {
        CosmeticPart p;
        p.shape = CosmeticPart::Shape::Cylinder;
        p.colour = post;
        p.at = Vec3(x, 1.6f, 0);
        p.scale = Vec3(0.35f, 3.2f, 0.35f);
        CosmeticLookBuilder::AddPart(visible, p);
    }
    CosmeticPart lintel;
    lintel.shape = CosmeticPart::Shape::Box;
    lintel.colour = post;
    lintel.at = Vec3(0, 3.3f, 0);
    lintel.scale = Vec3(6.8f, 0.35f, 0.35f);
    CosmeticLookBuilder::AddPart(visible, lintel);
    CosmeticPart curtain;
    curtain.shape = CosmeticPart::Shape::Box;
    curtain.colour = glow;
    curtain.transparent = true;
    curtain.at = Vec3(0, 1.6f, 0);
    curtain.scale = Vec3(6.2f, 3.1f, 0.05f);
    CosmeticLookBuilder::AddPart(visible, curtain);
    GameObject& costumeSpot = Child(visible, "PreviewCostume", Vec3(0, 4.6f, 0));
    // The spot's scale applies to whatever is placed under it: a store model's ball of scale 2.0
    // comes out at 2.0 * 0.6 = 1.2 here.
    costumeSpot.GetTransform().SetLocalScale(Vec3(0.6f));
    GameObject& accSpot = Child(visible, "PreviewAccessory", Vec3(0, 4.2f, 0));
    accSpot.GetTransform().SetLocalScale(Vec3(0.8f));

    auto* trigger = root.AddComponent<Engine::BoxCollider>(Vec3(6.4f, 3.2f, 0.6f));
    trigger->SetCenter(Vec3(0, 1.6f, 0));
    // As a trigger the box reports the ball passing through instead of stopping it.
    trigger->SetIsTrigger(true);

    // The visible parts hang under a child, so hiding that child leaves the gate component and its
    // trigger on the root untouched.
    gate->root = &visible;
    gate->previewRootCostume = &costumeSpot.GetTransform();
    gate->previewRootAcc = &accSpot.GetTransform();
    gate->changeParticle = "Particles/LevelUpRing";
}

void BuildStorePodium(GameObject& root) {
    auto* podium = root.AddComponent<StoreCosmeticController>();
    CosmeticPart base;
    base.shape = CosmeticPart::Shape::Cylinder;
    base.colour = Engine::Color(0.93f, 0.95f, 0.98f, 1);
    base.at = Vec3(0, -1.3f, 0);
    base.scale = Vec3(3.0f, 0.5f, 3.0f);
    CosmeticLookBuilder::AddPart(root, base);
    GameObject& spot = Child(root, "Spot");
    // The model's parent and the turning object are the same child. The base sits on the root
    // beside it, so it stays still while the model turns.
    podium->targetParent = &spot.GetTransform();
    podium->rotator = &spot;
}

void BuildSpecialOfferStand(GameObject& root) {
    auto* stand = root.AddComponent<SpecialOfferCostumeRoot>();
    GameObject& shown = Child(root, "Root");
    // The podium is created by name while the stand is being built, so StorePodium must be
    // registered before the first stand is created.
    Engine::Instantiate(StorePodium, &shown.GetTransform());
    stand->root = &shown;
    // Only the child starts hidden; the component on the root stays active and can show it through
    // its root field.
    shown.SetActive(false);
}

// The reward progress on the win screen: the next item filling up, its percentage, and the way on.
void BuildProgressPanel(GameObject& root) {
    GameObject* panel = Stretched("Panel", &root);
    Fill(*panel, P::Backdrop);
    GameObject* card =
        Card("Card", panel, Vec2(0.5f), Vec2(860.0f, 960.0f), Vec2(0.0f, 40.0f), 56.0f, P::Paper);
    card->AddComponent<PopIn>();
    GameObject* band = Element("Ribbon", card, Vec2(0.5f, 0.0f), Vec2(720.0f, 136.0f), Vec2(0.0f, -60.0f));
    Rounded(*band, 68.0f, P::SkyDeep)->raycastTarget = false;
    Text(*Stretched("Title", band, Vec4(30.0f, 0.0f, 30.0f, 4.0f)), "LEVEL COMPLETE!", 64.0f,
         Engine::Colors::White);
    Text(*Element("Caption", card, Vec2(0.5f, 0.0f), Vec2(760.0f, 60.0f), Vec2(0.0f, 130.0f)), "Next reward",
         46.0f, P::InkSoft, false);

    auto* reciver = root.AddComponent<LevelEndUIReciver>();
    GameObject* icon = Element("Reward", card, Vec2(0.5f, 0.0f), Vec2(340.0f), Vec2(0.0f, 190.0f));
    // Silhouette and fill cover the same area, and the fill is created second so that it draws
    // over the silhouette. Both start without a sprite.
    Engine::Ui::Image* siluet = Sprite(*Stretched("Siluet", icon), nullptr, Engine::Colors::White);
    Engine::Ui::Image* fill = Sprite(*Stretched("Fill", icon), nullptr, Engine::Colors::White);
    fill->type = Engine::Ui::Image::Type::Filled;
    fill->fillMethod = Engine::Ui::Image::FillMethod::Vertical;
    // At 0 only the silhouette is visible; at 0.5 the item's picture would cover half of the
    // height.
    fill->fillAmount = 0.0f;
    siluet->raycastTarget = false;
    fill->raycastTarget = false;
    reciver->siluetImage = siluet;
    reciver->cosmeticImage = fill;
    reciver->nameText = DynamicText(
        *Element("Name", card, Vec2(0.5f, 0.0f), Vec2(760.0f, 70.0f), Vec2(0.0f, 530.0f)), "", 54.0f, P::Ink);
    reciver->percentText =
        DynamicText(*Element("Percent", card, Vec2(0.5f, 0.0f), Vec2(520.0f, 100.0f), Vec2(0.0f, 600.0f)),
                    "0%", 84.0f, P::Orange);

    Engine::Ui::Button* next = PillButton("NextButton", card, Vec2(0.5f, 1.0f), Vec2(600.0f, 160.0f),
                                          Vec2(0.0f, -80.0f), P::Green, P::GreenDeep, "NEXT", 78.0f);
    next->GetGameObject().AddComponent<Breathe>();
    reciver->nextButton = next;
}

}  // namespace

// Null entries in the lists are skipped. The fixed prefabs need nothing from the catalogue, so
// they are registered even when both lists are empty.
void Register(const CosmeticResources& resources) {
    for (const auto& item : resources.costumeContainer.costumeDataList)
        if (item) RegisterItem(item);
    for (const auto& item : resources.accessoryContainerContainer.accessoryDataList)
        if (item) RegisterItem(item);
    Engine::Prefabs::Register(PreviewGate, BuildPreviewGate);
    Engine::Prefabs::Register(StorePodium, BuildStorePodium);
    Engine::Prefabs::Register(SpecialOfferStand, BuildSpecialOfferStand);
    Engine::Prefabs::Register(ShellPrefabs::LevelEndProgress, BuildProgressPanel);
}

// Call this once per ball: an existing costume controller is reused, but the two wearers are added
// on every call. The trail parent is set first, so it is known before either wearer exists.
void DressBall(GameObject& ballRoot, Engine::Transform& wearParent, Engine::Transform& trailParent) {
    PlayerCostumeController* holder = ballRoot.GetComponent<PlayerCostumeController>();
    if (!holder) holder = ballRoot.AddComponent<PlayerCostumeController>();
    holder->SetTrailParent(&trailParent);
    ballRoot.AddComponent<PlayerCostumeWearer>()->targetParent = &wearParent;
    ballRoot.AddComponent<AccessoryController>()->targetParent = &wearParent;
}

void DecorateCollectable(GameObject& collectable, Engine::Transform& parent) {
    collectable.AddComponent<CostumeCollectableParticleController>()->targetParent = &parent;
}

}  // namespace Game::CosmeticPrefabs
