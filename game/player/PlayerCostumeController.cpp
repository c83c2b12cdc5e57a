/*
 * Passes the ball's trail parent to a newly worn costume, and hides the trail by deactivating that
 * parent's object.
 */
#include "game/player/PlayerCostumeController.h"

#include "engine/core/GameObject.h"
#include "game/player/ICostumeObject.h"

namespace Game {

void PlayerCostumeController::ChangedCostume(ICostumeObject* costumeObject) {
    if (costumeObject) costumeObject->ChangeTrailParent(trailParent.Get());
}

void PlayerCostumeController::CloseTrail() {
    if (auto* t = trailParent.Get()) t->GetGameObject().SetActive(false);
}

}  // namespace Game
