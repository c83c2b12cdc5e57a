#include "engine/anim/ParticleSystemUpdater.h"

#include "engine/anim/ParticleSystem.h"

namespace Engine {

void ParticleSystemUpdater::OnAnimate(float deltaTime, float unscaledDeltaTime) {
    systems.ForEach(
        [&](ParticleSystem& s) { s.Step(s.main.useUnscaledTime ? unscaledDeltaTime : deltaTime); });
}

}  // namespace Engine
