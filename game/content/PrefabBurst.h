#pragma once

#include <string_view>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "game/content/PrefabChild.h"
#include "game/presentation/effects/ParticleBlueprint.h"

namespace Game {

// A one-shot burst that waits under a track piece until the piece plays it (a pickup taken, a wall
// broken): a sphere of `count` pieces thrown out and falling, fading as they go.
inline Engine::ParticleSystem& AddBurst(Engine::GameObject& parent, std::string_view name,
                                        const Engine::Color& color, ParticleShapeLook look, int count,
                                        const Engine::Vec3& at) {
    Engine::GameObject& go = Child(parent, name, at);
    ParticleBlueprint burst;
    burst.name = std::string(name);
    burst.main.duration = 0.6f;
    burst.main.looping = false;
    burst.main.playOnAwake = false;
    burst.main.startLifetime = Engine::MinMaxFloat::Between(0.4f, 0.7f);
    burst.main.startSpeed = Engine::MinMaxFloat::Between(2.0f, 4.0f);
    burst.main.startSize = Engine::MinMaxFloat::Between(0.15f, 0.3f);
    burst.main.startColor = color;
    burst.main.gravityModifier = 1.0f;
    burst.main.simulationSpace = Engine::ParticleSimulationSpace::World;
    burst.main.maxParticles = count;
    burst.emission.rateOverTime = 0.0f;
    burst.emission.bursts = {Engine::ParticleBurst{0.0f, count}};
    burst.shape.shape = Engine::ParticleShapeType::Sphere;
    burst.shape.radius = 0.3f;
    burst.look = look;
    burst.Build(go, [](const std::string&) -> const ParticleBlueprint* { return nullptr; });
    return *go.GetComponent<Engine::ParticleSystem>();
}

}  // namespace Game
