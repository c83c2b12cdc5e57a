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

PlayerManager* ObjectFinder::GetPlayerManager() {
    if (PlayerManager* player = Cached().Get()) return player;
    PlayerManager* found = Engine::FindObjectOfType<PlayerManager>();
    Cached() = found;
    if (!found) Engine::Log::Error("Can't find player!");
    return found;
}

}  // namespace Game
