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
    // Swapping the ball's spheres makes the new one touch the gate again; the ball already in the
    // mode the gate asks for is left alone.
    detectorLink = detector->OnTriggerEnterEvent.Connect([this](PlayerManager& player, bool) {
        if (player.InPhysicMode() != isEnter) player.ChangePhysicModeStatus(isEnter);
    });
}

}  // namespace Game
