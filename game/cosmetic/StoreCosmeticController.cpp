/*
 * Keeps one model on the store's podium and replaces it whenever the store reports a selection.
 * After a short delay it connects to the store and puts up the worn costume; from then on OnSelect
 * picks the blueprint and CreateCurrent swaps the model.
 */
#include "game/cosmetic/StoreCosmeticController.h"

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "game/cosmetic/CosmeticManager.h"
#include "game/cosmetic/StoreUIManager.h"
#include "game/level/ServiceLookup.h"

namespace Game {

void StoreCosmeticController::Start() {
    Invoke(StartDelaySeconds, [this] {
        if (StoreUIManager* store = FindService<StoreUIManager>())
            selectLink = store->OnSelect.Connect(
                [this](const CosmeticData& item, bool isAccessory) { OnSelect(item, isAccessory); });
        CosmeticManager* manager = FindService<CosmeticManager>();
        if (const CostumeData* worn = manager ? manager->GetCurrentCostumeData() : nullptr)
            CreateCurrent(worn->shopBlueprint, false);
    });
}

void StoreCosmeticController::OnSelect(const CosmeticData& item, bool isAccessory) {
    // The same test ChooseStoreAction uses for Locked, so the silhouette goes with the locked
    // action.
    const bool locked = item.flags.showed && !item.flags.unlocked;
    CreateCurrent(locked ? item.siluetShopBlueprint : item.shopBlueprint, isAccessory);
}

Engine::GameObject* StoreCosmeticController::CreateCurrent(const std::string& blueprint, bool isAccessory) {
    // The old model goes before the new blueprint is checked, so an item without a usable prefab
    // leaves the podium empty and does not keep showing the previous item.
    if (Engine::GameObject* old = currentGameObject.Get()) Engine::Destroy(old);
    currentGameObject.Reset();
    if (blueprint.empty() || !Engine::Prefabs::Has(blueprint)) return nullptr;
    Engine::GameObject* go =
        Engine::Instantiate(blueprint, targetParent.Get() ? targetParent.Get() : &GetTransform());
    if (!go) return nullptr;
    Engine::Transform& t = go->GetTransform();
    t.SetLocalPosition(Engine::Vec3(0.0f));
    t.SetLocalRotation(Engine::Quat(1, 0, 0, 0));
    if (isAccessory) {
        // An accessory on its own reads small: it stands larger, and up where a ball's top would be.
        t.SetLocalScale(t.LocalScale() * AccessoryScale);
        t.SetLocalPosition(Engine::Vec3(0, 1, 0));
    }
    currentGameObject = go;
    return go;
}

}  // namespace Game
