#include "game/presentation/effects/EffectLifetime.h"

#include "engine/core/World.h"

namespace Game {

void EffectLifetime::DestroyWhenFinished(Engine::GameObject& root) {
    // A looping system never finishes, so it would never be destroyed.
    for (Engine::ParticleSystem* s : root.GetComponentsInChildren<Engine::ParticleSystem>(true))
        s->main.looping = false;
    if (Engine::ParticleSystem* own = root.GetComponent<Engine::ParticleSystem>()) {
        own->main.stopAction = Engine::ParticleStopAction::Destroy;
        return;
    }
    if (!root.GetComponent<EffectAutoDestroy>()) root.AddComponent<EffectAutoDestroy>();
}

void EffectLifetime::PlayDetached(Engine::ParticleSystem& system) {
    system.GetTransform().SetParent(nullptr, true);
    DestroyWhenFinished(system.GetGameObject());
    system.Play(true);
}

void EffectAutoDestroy::LateUpdate() {
    // The first frame lets systems with a start delay begin.
    if (++framesSeen < 2) return;
    for (Engine::ParticleSystem* s : GetGameObject().GetComponentsInChildren<Engine::ParticleSystem>())
        if (s->IsAlive(false)) return;
    Engine::World::Current().Destroy(&GetGameObject());
}

}  // namespace Game
