/*
 * Caches the game object's id before joining the object registry, so InstanceID() already answers
 * correctly when the actor is added.
 */
#include "game/level/BreakableActor.h"

#include "engine/core/GameObject.h"
#include "game/core/VantorObjectHelper.h"

namespace Game {

void BreakableActor::OnEnable() {
    instanceId = GetGameObject().GetInstanceID();
    VantorCore::VantorObjectHelper::AddObj<BreakableActor>(*this);
}

void BreakableActor::OnDisable() {
    VantorCore::VantorObjectHelper::RemoveObj<BreakableActor>(*this);
}

}  // namespace Game
