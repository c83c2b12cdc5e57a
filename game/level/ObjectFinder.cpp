/*
 * Looks up the player manager through one shared cached reference, so the scene search runs only
 * when that reference is empty or its object is being destroyed.
 */
#include "game/level/ObjectFinder.h"

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "engine/storage/Log.h"
#include "game/player/PlayerManager.h"

namespace Game {

namespace {
Engine::Ref<PlayerManager>& Cached() {
    static Engine::Ref<PlayerManager> cached;
    return cached;
}
}  // namespace

namespace {
PlayerManager* FindPlayerManager(bool logIfMissing) {
    if (PlayerManager* player = Cached().Get(); player && !player->IsDestroying()) return player;
    PlayerManager* found = Engine::FindObjectOfType<PlayerManager>();
    // A failed search is stored too, leaving the cache empty, so the next call searches again and
    // finds a player created later.
    Cached() = found;
    if (!found && logIfMissing) Engine::Log::Error("Can't find player!");
    return found;
}
}  // namespace

PlayerManager* ObjectFinder::GetPlayerManager() {
    return FindPlayerManager(true);
}

Engine::Transform* ObjectFinder::GetPlayerTransform(bool logIfMissing) {
    PlayerManager* player = FindPlayerManager(logIfMissing);
    return player ? &player->GetTransform() : nullptr;
}

}  // namespace Game
