#include "game/level/CollectableController.h"
#include "game/level/Level.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Saturating.h"
#include "game/core/GeneralHelper.h"
#include "game/player/PlayerManager.h"

namespace Game {

void CollectableController::Awake() {
    amount = std::clamp(amount, MinAmount, MaxAmount);
    ShowAmount();
    if (PlayerDetector* detector = playerDetector.Get()) {
        detectorLinks += detector->OnTriggerEnterEvent.Connect(
            [this](PlayerManager& player, bool atPlayerFront) { Collect(player, atPlayerFront); });
    }
}

void CollectableController::Start() {
    EnsureScaled();
}

void CollectableController::EnsureScaled() {
    if (scaled) return;
    scaled = true;
    amount = GeneralHelper::ConvertToScaledScore(amount, true);
    ShowAmount();
}

void CollectableController::ShowAmount() {
    if (NumberLevelText* text = amountText.Get()) text->SetText("+" + std::to_string(amount));
}

double CollectableController::Percent() const {
    if (!positionerSearched) {
        positionerSearched = true;
        localPositioner = GetComponent<Engine::SplinePositioner>();
        if (!localPositioner && playerDetector) localPositioner = playerDetector->positioner;
    }
    const Engine::SplinePositioner* p = localPositioner.Get();
    return p ? p->GetPercent() : 0.0;
}

void CollectableController::IncreaseAmount(int32_t count) {
    amount = Engine::SatAdd(amount, count);
    ShowAmount();
}

void CollectableController::Collect(PlayerManager& playerManager, bool /*atPlayerFront*/) {
    if (collected || IsDestroying() || GetGameObject().IsDestroying()) return;
    collected = true;
    if (Level* level = GetGameObject().GetComponentInParent<Level>(true)) level->NoteCollected();
    playerManager.OnCollectableHit(amount);
    for (const auto& ref : particleList) {
        Engine::ParticleSystem* particles = ref.Get();
        if (!particles) continue;
        // Detached so the burst outlives the pickup; it removes itself once it has played out.
        particles->GetTransform().SetParent(nullptr, true);
        particles->main.stopAction = Engine::ParticleStopAction::Destroy;
        // A looping burst would never finish, and so never be destroyed. The list is kept from one
        // pickup to the next: pickups come by the hundred and each would build its own.
        static thread_local std::vector<Engine::ParticleSystem*> parts;
        particles->GetGameObject().GetComponentsInChildren(parts, true);
        for (Engine::ParticleSystem* part : parts) part->main.looping = false;
        parts.clear();
        particles->Play(true);
    }
    Engine::Destroy(&GetGameObject());
}

}  // namespace Game
