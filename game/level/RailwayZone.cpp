#include "game/level/RailwayZone.h"

#include "engine/storage/Log.h"
#include "game/player/PlayerManager.h"

namespace Game {

void RailwayZone::Awake() {
    if (!playerDetector) playerDetector = GetComponent<PlayerDetector>();
    PlayerDetector* detector = playerDetector.Get();
    if (!detector) {
        Engine::Log::Error("Railway zone \"" + GetGameObject().Name() + "\" has no player detector");
        return;
    }
    detectorLink = detector->OnTriggerEnterEvent.Connect(
        [this](PlayerManager& player, bool) { player.ChangePhysicModeStatus(isEnter); });
}

}  // namespace Game
