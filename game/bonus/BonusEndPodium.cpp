/*
 * Counts podium animation requests and switches the animator, if present, to the podium state.
 */
#include "game/bonus/BonusEndPodium.h"

namespace Game {

void BonusEndPodium::PlayPodiumAnimation() {
    ++podiumAnimationCount;
    if (Engine::Animator* a = myAnimator.Get()) a->CrossFade(PodiumStateName, 0.0f);
}

}  // namespace Game
