/*
 * Looks up the collider's object id in the registry as a PlayerBonusCollision; only the success
 * flag is used, the found pointer is dropped.
 */
#include "game/bonus/BonusPlayerRecognition.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/core/VantorObjectHelper.h"
#include "game/player/PlayerBonusCollision.h"

namespace Game {

bool IsPlayerBonusCollider(const Engine::Collider& other) {
    PlayerBonusCollision* ball = nullptr;
    return VantorCore::VantorObjectHelper::TryToGetObj(other.GetGameObject().GetInstanceID(), ball);
}

}  // namespace Game
