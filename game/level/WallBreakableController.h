#pragma once

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Ref.h"
#include "game/level/BreakableController.h"

namespace Game {

// A wall that bursts into particles instead of fragments, silently.
class WallBreakableController : public BreakableController {
public:
    void Break(BreakableActor& actor) override;

    std::vector<Engine::Ref<Engine::ParticleSystem>> breakParticleList;
};

}  // namespace Game
