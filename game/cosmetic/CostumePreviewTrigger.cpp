/*
 * Runs a gate that starts hidden and, a second after its start, asks the cosmetic manager whether
 * the current level-end reward is complete; if so, it builds a model of the reward and opens. The
 * first player to roll in puts on a costume reward, sets off the change effects and closes the
 * gate again. canTrigger carries the open state between Open, Close and OnTriggerEnter, while the
 * item itself is kept by name and kind and looked up again when needed.
 */
#include "game/cosmetic/CostumePreviewTrigger.h"

#include <cmath>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/VantorObjectHelper.h"
#include "game/cosmetic/CosmeticControllers.h"
#include "game/cosmetic/CosmeticManager.h"
#include "game/level/Level.h"
#include "game/level/ServiceLookup.h"
#include "game/player/PlayerManager.h"
#include "game/presentation/effects/PlayFx.h"

namespace Game {

namespace {

// The tolerance absorbs float rounding in the progress: 0.995 counts as complete, 0.98 does not.
bool Completes(float percent) {
    return std::fabs(percent - 1.0f) < 0.01f;
}

// An empty or unregistered name gives null, so a reward without a shop model leaves its preview
// slot empty.
Engine::GameObject* Preview(const std::string& blueprint, Engine::Transform* parent) {
    if (blueprint.empty() || !Engine::Prefabs::Has(blueprint)) return nullptr;
    return Engine::Instantiate(blueprint, parent);
}

// The ball, as the track's detectors know it: its collider's object, or the body that carries it.
PlayerManager* PlayerOf(Engine::Collider& other) {
    PlayerManager* player = nullptr;
    if (VantorCore::VantorObjectHelper::TryToGetObj<PlayerManager>(other.GetGameObject().GetInstanceID(),
                                                                   player))
        return player;
    if (Engine::Rigidbody* body = other.AttachedRigidbody())
        if (VantorCore::VantorObjectHelper::TryToGetObj<PlayerManager>(body->GetGameObject().GetInstanceID(),
                                                                       player))
            return player;
    return nullptr;
}

}  // namespace

void CostumePreviewTrigger::Awake() {
    Close();
}

void CostumePreviewTrigger::Start() {
    StartRoutine(RegisterRoutine());
}

Engine::Routine CostumePreviewTrigger::RegisterRoutine() {
    co_await Engine::WaitForSeconds{RegisterDelaySeconds};
    Level* level = GetComponentInParent<Level>(true);
    if (!level) level = FindService<Level>();
    // Registration comes before the reward test, so the level knows the gate even when it stays
    // closed; CurrentCostumeObject is then null.
    if (level) level->SetCurrentCostumePreviewTrigger(this);
    CosmeticManager* manager = FindService<CosmeticManager>();
    const Game::CosmeticData* item = manager ? manager->CurrentEndRewardedCosmeticData() : nullptr;
    if (!item || !Completes(manager->CurrentPercent())) co_return;
    hasReward = true;
    if (item->CosmeticKind() == ICosmeticData::Kind::Costume)
        CreateCostume(*item);
    else
        CreateAcc(*item);
    Open();
}

const ICosmeticData* CostumePreviewTrigger::CosmeticData() const {
    if (cosmeticName.empty()) return nullptr;
    CosmeticManager* manager = FindService<CosmeticManager>();
    if (!manager) return nullptr;
    if (cosmeticKind == ICosmeticData::Kind::Costume) return manager->GetSpecificCostumeData(cosmeticName);
    return manager->GetSpesificAccessoryData(cosmeticName);
}

void CostumePreviewTrigger::CreateCostume(const Game::CosmeticData& targetData) {
    // A call while a model stands is ignored, which keeps the stored name in step with the model
    // shown. The name is stored even if Preview returns null.
    if (currentCostumeObject) return;
    cosmeticName = targetData.cosmeticName;
    cosmeticKind = ICosmeticData::Kind::Costume;
    currentCostumeObject = Preview(targetData.shopBlueprint, previewRootCostume.Get());
}

void CostumePreviewTrigger::CreateAcc(const Game::CosmeticData& targetData) {
    if (currentAccGameObject) return;
    cosmeticName = targetData.cosmeticName;
    cosmeticKind = ICosmeticData::Kind::Accessory;
    currentAccGameObject = Preview(targetData.shopBlueprint, previewRootAcc.Get());
}

void CostumePreviewTrigger::Open() {
    if (Engine::GameObject* r = root.Get()) r->SetActive(true);
    canTrigger = true;
}

void CostumePreviewTrigger::Close() {
    if (Engine::GameObject* r = root.Get()) r->SetActive(false);
    canTrigger = false;
}

void CostumePreviewTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (!canTrigger) return;
    PlayerManager* player = PlayerOf(other);
    if (!player) return;
    if (currentCostumeObject) {
        const ICosmeticData* item = CosmeticData();
        auto* wearer = player->GetComponentInChildren<PlayerCostumeWearer>(true);
        // The downcast relies on both lookups in CosmeticData returning objects that derive from
        // Game::CosmeticData; an ICosmeticData of another type would make it undefined behaviour.
        if (wearer && item) wearer->ChangeCostume(static_cast<const Game::CosmeticData&>(*item));
    }
    isTriggered = true;
    if (!changeParticle.empty() && Engine::Prefabs::Has(changeParticle)) {
        Level* level = GetComponentInParent<Level>(true);
        Engine::Instantiate(changeParticle, player->GetTransform().Position(), Engine::Quat(1, 0, 0, 0),
                            level ? &level->GetTransform() : nullptr);
    }
    PlayFx::ChangeCostume();
    // Clearing canTrigger here stops another collider of the same ball from repeating the change;
    // isTriggered stays set as the lasting record.
    Close();
}

}  // namespace Game
