/*
 * Copies one authored emitter onto a game object as a particle system with its renderer, and makes
 * the child objects that Build then fills in turn.
 */
#include "game/presentation/effects/ParticleBlueprint.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Game {

void ParticleBlueprint::ApplyTo(Engine::GameObject& root) const {
    auto* ps = root.AddComponent<Engine::ParticleSystem>();
    ps->main = main;
    ps->emission = emission;
    ps->shape = shape;
    ps->sizeOverLifetime = sizeOverLifetime;
    ps->colorOverLifetime = colorOverLifetime;
    ps->rotationOverLifetime = rotationOverLifetime;
    ps->velocityDamping = velocityDamping;
    auto* r = root.AddComponent<ParticleRenderer>(look, mode);
    r->sizeScale = sizeScale;
    // A zero position leaves the root's transform untouched.
    if (position != Engine::Vec3(0.0f)) root.GetTransform().SetLocalPosition(position);
}

Engine::GameObject* ParticleBlueprint::CreateChild(Engine::GameObject& parent, const std::string& name) {
    // The child joins the parent's scene when there is one; otherwise the current World creates
    // it.
    Engine::Scene* scene = parent.GetScene();
    return scene ? scene->CreateObject(name, &parent.GetTransform())
                 : Engine::World::Current().CreateObject(name, &parent.GetTransform());
}

}  // namespace Game
