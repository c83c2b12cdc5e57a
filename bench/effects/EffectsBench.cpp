#include <benchmark/benchmark.h>

#include <memory>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/presentation/effects/ParticleDrawSystem.h"
#include "game/presentation/effects/ParticleTable.h"

namespace {

// 200 looping emitters from the shipped table (trails and glows with their child emitters),
// warmed up until their particle counts are steady.
struct EmitterField {
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
    int liveParticles = 0;

    EmitterField() {
        Game::ParticleTable::Shipped();
        // No renderer here: the sprites are placed as a window's frame would place them.
        world->System<Game::ParticleDrawSystem>().SetDrawWithoutRenderer(true);
        Engine::GameObject* cam = world->CreateObject("Camera");
        cam->GetTransform().SetPosition(Engine::Vec3(0, 8, -12));
        cam->AddComponent<Engine::Camera>();
        const char* kinds[] = {"Particles/SpeedTrail", "Particles/PowerGlow"};
        for (int i = 0; i < 200; ++i) {
            Engine::GameObject* go = Engine::Instantiate(kinds[i % 2]);
            go->GetTransform().SetPosition(
                Engine::Vec3(static_cast<float>(i % 20) - 10.0f, 0, static_cast<float>(i / 20) * 3.0f));
        }
        world->RunFrames(90);
        Count();
    }
    void Count() {
        liveParticles = 0;
        for (auto* ps : world->FindAll<Engine::ParticleSystem>()) liveParticles += ps->ParticleCount();
    }
};

// One whole frame: simulation of every emitter, then the sprites gathered and the pooled mesh
// renderers placed for the renderer.
void BM_TwoHundredEmittersFrame(benchmark::State& state) {
    EmitterField field;
    for (auto _ : state) field.world->Frame(1.0f / 60.0f);
    field.Count();
    state.counters["emitters"] = 200;
    state.counters["particles"] = field.liveParticles;
    state.counters["sprites"] = field.world->System<Game::ParticleDrawSystem>().SubmittedCount();
}
BENCHMARK(BM_TwoHundredEmittersFrame)->Unit(benchmark::kMicrosecond);

// The drawing preparation alone (gather and place), on a frozen frame.
void BM_TwoHundredEmittersPrepareOnly(benchmark::State& state) {
    EmitterField field;
    auto& draw = field.world->System<Game::ParticleDrawSystem>();
    for (auto _ : state) {
        draw.Draw();
        benchmark::DoNotOptimize(draw.SubmittedCount());
    }
    state.counters["sprites"] = draw.SubmittedCount();
}
BENCHMARK(BM_TwoHundredEmittersPrepareOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
