/*
 * Shows a worn costume's rings as the ball grows and looks after its trail. Start hides the rings,
 * works out the scale step between them and listens to the player; each scale change then sets
 * every ring on or off. The trail can be moved under another parent, but is destroyed when the
 * costume is disabled.
 */
#include "game/cosmetic/CosmeticObject.h"

#include "engine/core/World.h"
#include "game/player/IBallScaleHandler.h"
#include "game/player/PlayerManager.h"

namespace Game {

namespace {

PlayerManager* WearerOf(const Engine::Component& c) {
    if (auto* own = c.GetComponentInParent<PlayerManager>(true)) return own;
    return PlayerManager::Instance();
}

}  // namespace

void CostumeObject::Start() {
    if (evolationRing.empty()) return;
    for (const auto& ring : evolationRing)
        if (Engine::GameObject* go = ring.Get()) go->SetActive(false);
    // Three rings give (1.4 - 0.5) / 3 = 0.3 per ring. The early return above keeps an empty list
    // from dividing by zero.
    perScaleEvolationRing = (maxPlayerScaleAmount - minPlayerScaleAmount) /
                            static_cast<float>(evolationRing.size() == 1 ? 1 : evolationRing.size());
    ListenToScale();
    // The ball may already be grown when the costume is put on.
    if (PlayerManager* player = WearerOf(*this))
        if (auto* scale = player->GetComponent<IBallScaleHandler>())
            OnScaleChanged(scale->CurrentScaleAmount());
}

void CostumeObject::OnEnable() {
    // On the first enable Start has not run yet and will do the listening itself; without
    // HasStarted the costume would connect twice.
    if (HasStarted() && !evolationRing.empty()) ListenToScale();
}

void CostumeObject::ListenToScale() {
    if (PlayerManager* player = WearerOf(*this))
        subscriptions += player->OnScaleChanged.Connect([this](float s) { OnScaleChanged(s); });
}

void CostumeObject::OnScaleChanged(float scale) {
    for (size_t k = 0; k < evolationRing.size(); ++k) {
        Engine::GameObject* ring = evolationRing[k].Get();
        if (!ring) continue;
        // With three rings the thresholds are 0.6, 0.9 and 1.2, so at scale 1.0 the first two
        // show. Shrinking hides them again.
        const float threshold =
            0.6f * minPlayerScaleAmount + perScaleEvolationRing * static_cast<float>(k + 1);
        ring->SetActive(threshold < scale);
    }
}

void CostumeObject::ChangeTrailParent(Engine::Transform* parent) {
    Engine::Transform* trail = trailTransform.Get();
    if (!trail) return;
    trail->SetParent(parent, false);
    trail->SetLocalScale(targetTrailScale);
}

void CostumeObject::OnDisable() {
    // The trail may live under the ball by now: it goes with its costume.
    if (Engine::Transform* trail = trailTransform.Get()) Engine::Destroy(&trail->GetGameObject());
}

}  // namespace Game
