/*
 * Hides the intact piece and plays the listed particle systems, passing over references that no
 * longer resolve.
 */
#include "game/level/WallBreakableController.h"

namespace Game {

void WallBreakableController::Break(BreakableActor& /*actor*/) {
    if (Engine::GameObject* intact = onePiece.Get()) intact->SetActive(false);
    for (const auto& ref : breakParticleList)
        if (Engine::ParticleSystem* particles = ref.Get()) particles->Play(true);
}

}  // namespace Game
