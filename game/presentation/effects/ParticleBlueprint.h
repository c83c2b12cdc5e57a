#pragma once

#include <string>
#include <vector>

#include "engine/anim/ParticleModules.h"
#include "engine/core/GameObject.h"
#include "game/presentation/effects/ParticleLook.h"
#include "game/presentation/effects/ParticleRenderer.h"

namespace Game {

// One emitter of the particle table as authored: the engine's modules plus how it is drawn, where
// it sits inside its effect and which other emitters are built below it.
struct ParticleBlueprint {
    std::string name;
    Engine::ParticleMainModule main;
    Engine::ParticleEmissionModule emission;
    Engine::ParticleShapeModule shape;
    Engine::ParticleSizeOverLifetimeModule sizeOverLifetime;
    Engine::ParticleColorOverLifetimeModule colorOverLifetime;
    Engine::ParticleRotationOverLifetimeModule rotationOverLifetime;
    Engine::ParticleVelocityDampingModule velocityDamping;
    ParticleShapeLook look = ParticleShapeLook::Dot;
    ParticleRenderer::Mode mode = ParticleRenderer::Mode::Billboard;
    float sizeScale = 1.0f;
    Engine::Vec3 position{0.0f};
    std::vector<std::string> children;

    // The prefab an emitter is registered under.
    static std::string PrefabName(const std::string& blueprintName) { return "Particles/" + blueprintName; }

    // Fills `root` with this emitter; `lookup` finds the children's blueprints (null: skipped).
    template <class Lookup>
    void Build(Engine::GameObject& root, const Lookup& lookup, int depth = 0) const {
        ApplyTo(root);
        if (depth > 4) return;  // the table is checked for cycles; this only bounds a bad edit
        for (const std::string& child : children) {
            const ParticleBlueprint* c = lookup(child);
            if (!c) continue;
            Engine::GameObject* go = CreateChild(root, child);
            c->Build(*go, lookup, depth + 1);
        }
    }

private:
    void ApplyTo(Engine::GameObject& root) const;
    static Engine::GameObject* CreateChild(Engine::GameObject& parent, const std::string& name);
};

}  // namespace Game
