/*
 * Keeps the visible cosmetics in step with the manager's selection: a costume, an accessory, and a
 * decoration on collectables. Starting finds the manager, builds the object for the current
 * selection, subscribes to later changes and then sets isStarted. Enabling does nothing until that
 * flag is set; afterwards it works from the manager's current data, since disabling destroys the
 * object. The blueprint getters and Listen read the stored manager reference without looking it
 * up, so the lookup has to come first.
 */
#include "game/cosmetic/CosmeticControllers.h"

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "game/cosmetic/CosmeticManager.h"
#include "game/level/ServiceLookup.h"
#include "game/player/PlayerCostumeController.h"

namespace Game {

namespace {

// Returns null for an empty or unregistered name, so callers can pass an item's blueprint field
// unchecked. Position and rotation are reset relative to the parent; the scale is not touched.
Engine::GameObject* CreateAt(const std::string& blueprint, Engine::Transform* parent) {
    if (blueprint.empty() || !Engine::Prefabs::Has(blueprint)) return nullptr;
    Engine::GameObject* go = Engine::Instantiate(blueprint, parent);
    if (!go) return nullptr;
    go->GetTransform().SetLocalPosition(Engine::Vec3(0.0f));
    go->GetTransform().SetLocalRotation(Engine::Quat(1, 0, 0, 0));
    return go;
}

}  // namespace

// ---- CosmeticController ----

CosmeticManager* CosmeticController::FindManager() {
    // Looked up only while the reference is empty, so a lookup that found nothing is tried again
    // on the next call.
    if (!cosmeticManager) cosmeticManager = FindService<CosmeticManager>();
    return cosmeticManager.Get();
}

void CosmeticController::DestroyCurrent() {
    if (CosmeticObject* current = currentCosmeticObject.Get()) Engine::Destroy(&current->GetGameObject());
    currentCosmeticObject.Reset();
}

CosmeticObject* CosmeticController::CreateCurrent(const std::string& blueprint) {
    // The old object goes before the new name is looked up, so an unknown name still takes the old
    // one off.
    DestroyCurrent();
    Engine::GameObject* go = CreateAt(blueprint, targetParent.Get() ? targetParent.Get() : &GetTransform());
    CosmeticObject* created = go ? go->GetComponent<CosmeticObject>() : nullptr;
    if (go && !created) {
        // Not a wearable object: it cannot be kept as one, so it does not stay.
        Engine::Destroy(go);
        return nullptr;
    }
    currentCosmeticObject = created;
    return created;
}

// ---- CostumeController ----

std::string CostumeController::GetBlueprint() const {
    CosmeticManager* manager = cosmeticManager.Get();
    const CostumeData* current = manager ? manager->GetCurrentCostumeData() : nullptr;
    return current ? current->cosmeticBlueprint : std::string();
}

void CostumeController::Wear(const std::string& blueprint, const std::string& name) {
    CosmeticObject* created = CreateCurrent(blueprint);
    shownCostume = name;
    // Called with null when nothing was created, so an override must accept null. An object that
    // is a CosmeticObject but not a CostumeObject stays on and is also reported as null.
    ChangedCostume(dynamic_cast<CostumeObject*>(created));
}

void CostumeController::Listen() {
    if (CosmeticManager* manager = cosmeticManager.Get())
        subscriptions += manager->OnChangeCurrentCostume.Connect(
            [this](CostumeData& data) { Wear(data.cosmeticBlueprint, data.cosmeticName); });
}

void CostumeController::StartUp() {
    CosmeticManager* manager = FindManager();
    if (!manager) return;
    const CostumeData* current = manager->GetCurrentCostumeData();
    Wear(GetBlueprint(), current ? current->cosmeticName : std::string());
    Listen();
    // Set last, and not at all when the manager was missing; OnEnable then keeps returning early.
    isStarted = true;
}

void CostumeController::ChangeCostume(const CosmeticData& targetData) {
    // Accessories are ignored. The manager's selection is not touched, so GetBlueprint still names
    // the selected costume and the next OnEnable replaces the one tried on.
    if (targetData.CosmeticKind() != ICosmeticData::Kind::Costume) return;
    Wear(targetData.cosmeticBlueprint, targetData.cosmeticName);
}

void CostumeController::OnEnable() {
    if (!isStarted || !cosmeticManager) return;
    // Read afresh from the manager, so a selection made while this was disabled is shown.
    const CostumeData* current = cosmeticManager->GetCurrentCostumeData();
    Wear(GetBlueprint(), current ? current->cosmeticName : std::string());
    Listen();
}

void CostumeController::OnDisable() {
    DestroyCurrent();
}

void PlayerCostumeWearer::ChangedCostume(CostumeObject* costumeObject) {
    CostumeController::ChangedCostume(costumeObject);
    // A holder on the same object wins over one further up; with neither, the costume is worn and
    // nobody is told.
    PlayerCostumeController* holder = GetComponent<PlayerCostumeController>();
    if (!holder) holder = GetComponentInParent<PlayerCostumeController>(true);
    if (holder) holder->ChangedCostume(costumeObject);
}

// ---- AccessoryController ----

CosmeticObject* AccessoryController::CreateCurrent(const std::string& blueprint) {
    if (blueprint.empty()) return nullptr;
    return CosmeticController::CreateCurrent(blueprint);
}

std::string AccessoryController::GetBlueprint() const {
    CosmeticManager* manager = cosmeticManager.Get();
    const AccessoryData* current = manager ? manager->GetCurrentAccessoryData() : nullptr;
    // An entry with isCreated false yields an empty name even if its blueprint field is filled,
    // and CreateCurrent then creates nothing.
    if (!current || !current->isCreated) return {};
    return current->cosmeticBlueprint;
}

void AccessoryController::Listen() {
    if (CosmeticManager* manager = cosmeticManager.Get())
        subscriptions += manager->OnChangeAccessoryCostume.Connect(
            [this](AccessoryData& data) { CreateCurrent(data.cosmeticBlueprint); });
}

void AccessoryController::StartUp() {
    if (!FindManager()) return;
    CreateCurrent(GetBlueprint());
    Listen();
    isStarted = true;
}

void AccessoryController::OnEnable() {
    if (!isStarted || !cosmeticManager) return;
    if (!currentCosmeticObject) CreateCurrent(GetBlueprint());
    Listen();
}

void AccessoryController::OnDisable() {
    DestroyCurrent();
}

// ---- CostumeCollectableParticleController ----

std::string CostumeCollectableParticleController::GetBlueprint() const {
    CosmeticManager* manager = cosmeticManager.Get();
    const CostumeData* current = manager ? manager->GetCurrentCostumeData() : nullptr;
    return current ? current->collectableParticleBlueprint : std::string();
}

void CostumeCollectableParticleController::Recreate(const std::string& blueprint) {
    // Holds a plain GameObject, so unlike CosmeticController::CreateCurrent it accepts a prefab
    // without a CosmeticObject component.
    if (Engine::GameObject* old = currentCosmeticObject.Get()) Engine::Destroy(old);
    currentCosmeticObject.Reset();
    // A costume without a decoration leaves the collectable as it is.
    currentCosmeticObject = CreateAt(blueprint, targetParent.Get() ? targetParent.Get() : &GetTransform());
}

void CostumeCollectableParticleController::Listen() {
    if (CosmeticManager* manager = cosmeticManager.Get())
        subscriptions += manager->OnChangeCurrentCostume.Connect(
            [this](CostumeData& data) { Recreate(data.collectableParticleBlueprint); });
}

void CostumeCollectableParticleController::Start() {
    cosmeticManager = FindService<CosmeticManager>();
    if (!cosmeticManager) return;
    Recreate(GetBlueprint());
    Listen();
    isStarted = true;
}

void CostumeCollectableParticleController::OnEnable() {
    if (!isStarted || !cosmeticManager) return;
    Recreate(GetBlueprint());
    Listen();
}

void CostumeCollectableParticleController::OnDisable() {
    if (Engine::GameObject* old = currentCosmeticObject.Get()) Engine::Destroy(old);
    currentCosmeticObject.Reset();
}

}  // namespace Game
