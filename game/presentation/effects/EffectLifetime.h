#pragma once

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Game {

// Effects nobody keeps a handle to must clean up after themselves, or every pickup of a run would
// leave an empty emitter object behind.
struct EffectLifetime {
    // Makes the effect under `root` one-shot and destroys `root` once every system in it has
    // played out: through the root system's stop action, or a watcher when the root has none.
    static void DestroyWhenFinished(Engine::GameObject& root);
    // Unparents the system (so it outlives its owner, keeping its world pose), arranges its
    // destruction when finished and plays it with its children.
    static void PlayDetached(Engine::ParticleSystem& system);
};

// Destroys its object once none of the particle systems below it is alive any more.
class EffectAutoDestroy final : public Engine::Component {
protected:
    void LateUpdate() override;

private:
    int framesSeen = 0;
};

}  // namespace Game
