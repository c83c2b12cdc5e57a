/*
 * Turns a contact passed on by a detector into an OnObstacleHit call on the PlayerManager. The
 * kind comes from the virtual MyType(), so subclasses can share one handler, and two of the
 * classes set a flag so that only their first contact counts.
 */
#include "game/level/Obstacles.h"

#include "game/player/PlayerManager.h"

namespace Game {

void DefaultObstacle::PlayerDetectorOnTriggerEnter(PlayerManager& playerManager, bool atPlayerFront) {
    playerManager.OnObstacleHit(MyType(), damageAmount, atPlayerFront);
}

void SpinningObstacle::PlayerDetectorOnTriggerEnter(PlayerManager& playerManager, bool atPlayerFront) {
    if (hasHit) return;
    hasHit = true;
    DefaultObstacle::PlayerDetectorOnTriggerEnter(playerManager, atPlayerFront);
}

void StabbaObstacle::PlayerDetectorOnTriggerEnter(PlayerManager& playerManager, bool atPlayerFront) {
    if (!isCollidable) return;
    isCollidable = false;
    playerManager.OnObstacleHit(MyType(), damageAmount, atPlayerFront);
    // The hit is already reported by now, so a missing animator costs only the closing animation.
    if (Engine::Animator* animator = stabbaAnimator.Get()) animator->CrossFade(closeAnimation, 0.0f);
}

void BreakableDoorObstacle::PlayerDetectorOnTriggerEnter(PlayerManager& playerManager, bool atPlayerFront) {
    playerManager.OnObstacleHit(MyType(), damageAmount, atPlayerFront);
}

}  // namespace Game
