/*
 * Steps the registered particle systems on scaled or unscaled frame time and derives their
 * automatic seeds from a running counter.
 */
#include "engine/anim/ParticleSystemUpdater.h"

#include "engine/anim/ParticleSystem.h"

namespace Engine {

void ParticleSystemUpdater::OnAnimate(float deltaTime, float unscaledDeltaTime) {
    // Read once, so one pass uses one setting throughout.
    const bool looks = looksNeeded;
    systems.ForEach(
        [&](ParticleSystem& s) { s.Step(s.main.useUnscaledTime ? unscaledDeltaTime : deltaTime, looks); });
}

uint32_t ParticleSystemUpdater::NextAutoSeed() {
    seedCounter += 0x9E3779B9u;
    uint32_t z = seedCounter;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

}  // namespace Engine
