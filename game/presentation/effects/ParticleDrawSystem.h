#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/ParticleSystemUpdater.h"
#include "engine/anim/RegisteredSet.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Ref.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/effects/ParticleRenderer.h"

namespace Game {

// Turns the live particles of every enabled ParticleRenderer into instances the engine's renderer
// draws: a pool of mesh renderers on objects that survive scene loads, one per particle this frame.
// The pool only grows to the largest frame seen; spares are switched off, not destroyed, so a
// burst costs no allocations once the pool has warmed up.
//
// Runs in the render phase after the interface layout and before the renderer (Order 500). A World
// with nobody to draw (headless play, simulations) skips the pass: placing sprites nobody sees would
// cost as much as the rest of the effects together. It also tells the ParticleSystemUpdater each
// frame whether particles are drawn, so without a renderer they only age.
class ParticleDrawSystem final : public Engine::FrameSystem {
public:
    static constexpr int RenderOrder = 500;
    int Order() const override { return RenderOrder; }

    // Room for every renderer of a level and its effect pools to join without asking the heap.
    ParticleDrawSystem() { renderers.Reserve(Engine::ParticleSystemUpdater::ReservedSystems); }
    void OnRender() override;

    // Places sprites even with no renderer in the World, for tests and tools that read the placed
    // mesh renderers themselves (particles then move and change as they do on screen, from now on).
    void SetDrawWithoutRenderer(bool value);

    void Register(ParticleRenderer* renderer, uint64_t ticket) { renderers.Add(renderer, ticket); }

    // Gathers the sprites and places the pool on them; what OnRender does.
    void Draw();
    // Only gathers (the first half of Draw), for measurements and tests.
    const std::vector<ParticleSprite>& Gather();

    // Sprites placed by the last Draw, and the pool size behind them.
    int SubmittedCount() const { return submitted; }
    int PoolSize() const { return static_cast<int>(pool.size()); }
    // The mesh renderer showing sprite i of the last Draw (null past the end).
    Engine::MeshRenderer* PooledRenderer(int i) const;

private:
    void EnsurePool(size_t count);

    Engine::RegisteredSet<ParticleRenderer> renderers;
    std::vector<ParticleSprite> sprites;
    std::vector<Engine::Ref<Engine::MeshRenderer>> pool;
    Engine::Ref<Engine::GameObject> poolRoot;
    int submitted = 0;
    size_t lastShown = 0;
    bool drawWithoutRenderer = false;
};

}  // namespace Game
