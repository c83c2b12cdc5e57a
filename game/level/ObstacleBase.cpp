/*
 * Forwards the detector's enter and exit events to the virtual handlers, so a derived obstacle
 * only overrides those it needs.
 */
#include "game/level/ObstacleBase.h"

#include "game/core/GeneralHelper.h"

namespace Game {

void ObstacleBase::Awake() {
    PlayerDetector* detector = playerDetector.Get();
    if (!detector) return;
    detectorLinks += detector->OnTriggerEnterEvent.Connect([this](PlayerManager& player, bool atPlayerFront) {
        PlayerDetectorOnTriggerEnter(player, atPlayerFront);
    });
    detectorLinks += detector->OnTriggerExitEvent.Connect([this](PlayerManager& player, bool atPlayerFront) {
        PlayerDetectorOnTriggerExit(player, atPlayerFront);
    });
}

void ObstacleBase::Start() {
    // Overwrites the authored value in place, so reads before Start get the unscaled number.
    damageAmount = GeneralHelper::ConvertToScaledScore(damageAmount, false);
}

}  // namespace Game
