/*
 * Times the particle updater on its own. It fills a world with emitters, runs whole frames until
 * births and deaths balance, then calls OnAnimate directly, so the cost of a full world frame
 * stays out of the result. The live count is taken once, before the timed loop, and reported next
 * to the number of registered emitters.
 */
#include <benchmark/benchmark.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/ParticleSystemUpdater.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// 200 looping emitters of the game's usual size (30 particles a second living 1-2 s, so ~45 live
// each, ~9,000 in all), warmed to their steady state; one iteration is one frame of the updater.
void BM_Step200Emitters(benchmark::State& state) {
    World world;
    for (int i = 0; i < 200; ++i) {
        world.BeginBuild();
        auto* ps = world.CreateObject("Effect")->AddComponent<ParticleSystem>();
        // A fixed seed per emitter keeps runs comparable while the emitters still differ from one
        // another.
        ps->SetRandomSeed(static_cast<uint32_t>(i));
        ps->main.startLifetime = MinMaxFloat::Between(1.0f, 2.0f);
        ps->main.startSpeed = MinMaxFloat::Between(2.0f, 5.0f);
        ps->main.gravityModifier = 0.5f;
        ps->main.simulationSpace = i % 2 ? ParticleSimulationSpace::World : ParticleSimulationSpace::Local;
        ps->emission.rateOverTime = 30.0f;
        ps->shape.shape = ParticleShapeType::Sphere;
        ps->sizeOverLifetime.enabled = true;
        ps->sizeOverLifetime.size = Curve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f);
        ps->colorOverLifetime.enabled = true;
        ps->colorOverLifetime.color =
            Gradient({{Vec3(1.0f), 0.0f}, {Vec3(1, 0.5f, 0), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
        world.EndBuild();
    }
    // 180 frames are 3 s, longer than the 2 s maximum lifetime, so the first particles have
    // already died.
    world.RunFrames(180, 1.0f / 60.0f);
    auto& updater = world.System<ParticleSystemUpdater>();
    int live = 0;
    for (auto* ps : world.FindAll<ParticleSystem>()) live += ps->ParticleCount();
    for (auto _ : state) updater.OnAnimate(1.0f / 60.0f, 1.0f / 60.0f);
    state.counters["live_particles"] = live;
    state.counters["emitters"] = static_cast<double>(updater.RegisteredCount());
}
BENCHMARK(BM_Step200Emitters)->Unit(benchmark::kMicrosecond);

}  // namespace
