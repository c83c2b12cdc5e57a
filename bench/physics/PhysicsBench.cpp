// One physics step of a level-sized scene: a 500 m road with 1,948 static colliders on it (the
// ground, collectable-like triggers, obstacle boxes), 50 loose blocks and the kinematic player ball
// with a solid and a trigger sphere: 2,000 colliders in all; and the same with the finale's resting
// blocks at the end of the road.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace Engine;

namespace {

// A tiny fixed generator: the scene is the same in every run.
struct Lcg {
    uint32_t s = 12345u;
    float Next() {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
};

struct RoadScene {
    World world;
    GameObject* ball = nullptr;
    PhysicsWorld* physics = nullptr;
    float ballZ = 0.0f;

    explicit RoadScene(bool sleeping = true) {
        Lcg rng;
        GameObject* ground = world.CreateObject("Ground");
        ground->GetTransform().SetPosition(Vec3(0, -0.5f, 250));
        ground->AddComponent<BoxCollider>(Vec3(6, 1, 500));
        for (int i = 0; i < 1400; ++i) {
            GameObject* go = world.CreateObject("Collectable");
            go->GetTransform().SetPosition(Vec3(rng.Next() * 5 - 2.5f, 0.5f, rng.Next() * 500));
            go->AddComponent<BoxCollider>(Vec3(0.6f))->SetIsTrigger(true);
        }
        for (int i = 0; i < 547; ++i) {
            GameObject* go = world.CreateObject("Obstacle");
            go->GetTransform().SetPosition(Vec3(rng.Next() * 5 - 2.5f, 0.5f, rng.Next() * 500));
            go->AddComponent<BoxCollider>(Vec3(0.8f, 1.0f, 0.3f));
        }
        for (int i = 0; i < 50; ++i) {
            GameObject* go = world.CreateObject("Block");
            go->GetTransform().SetPosition(Vec3(static_cast<float>(i % 5) - 2.0f,
                                                0.6f + static_cast<float>(i / 25),
                                                20.0f + static_cast<float>((i / 5) % 5) * 1.1f));
            go->AddComponent<BoxCollider>(Vec3(0.9f));
            go->AddComponent<Rigidbody>();
        }
        ball = world.CreateObject("Ball");
        ball->GetTransform().SetPosition(Vec3(0, 0.5f, 0));
        ball->AddComponent<SphereCollider>(0.5f);
        ball->AddComponent<SphereCollider>(0.6f)->SetIsTrigger(true);
        ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
        physics = &world.System<PhysicsWorld>();
        if (!sleeping) physics->SetSleepThreshold(0.0f);
        // Let the blocks land first: the measured steps are a level in play, not its first frame.
        for (int i = 0; i < 50; ++i) physics->Step(0.02f);
    }

    // The finale's wall, as a level builds it at its start: rows of kinematic trigger blocks standing
    // on road pieces, touching the pieces and each other, untouched until the ball gets there.
    void AddRestingBlocks(int rows) {
        for (int r = 0; r < rows; ++r) {
            const float z = 505.0f + static_cast<float>(r) * 2.0f;
            GameObject* piece = world.CreateObject("RoadPiece");
            piece->GetTransform().SetPosition(Vec3(0, -0.25f, z));
            piece->AddComponent<BoxCollider>(Vec3(3, 0.5f, 2));
            for (int c = 0; c < 3; ++c) {
                GameObject* block = world.CreateObject("Block");
                block->GetTransform().SetPosition(Vec3(static_cast<float>(c) - 1.0f, 0.5f, z));
                block->AddComponent<BoxCollider>(Vec3(1))->SetIsTrigger(true);
                block->AddComponent<Rigidbody>()->SetIsKinematic(true);
            }
        }
        for (int i = 0; i < 5; ++i) physics->Step(0.02f);
    }

    void Advance() {
        // The ball runs down the road at 12 m/s and starts over at the end.
        ballZ += 12.0f * 0.02f;
        if (ballZ > 500.0f) ballZ = 0.0f;
        ball->GetTransform().SetPosition(Vec3(0, 0.5f, ballZ));
    }
};

// Argument 1: resting blocks fall asleep (the default); 0: every block is solved every step.
void BM_PhysicsStepRoad(benchmark::State& state) {
    RoadScene scene(state.range(0) != 0);
    benchmark::DoNotOptimize(scene.physics->ColliderCount());
    for (auto _ : state) {
        scene.Advance();
        scene.physics->Step(0.02f);
    }
    state.counters["colliders"] = static_cast<double>(scene.physics->ColliderCount());
    state.counters["triggerPairs"] = static_cast<double>(scene.physics->TriggerPairCount());
    state.counters["contactPairs"] = static_cast<double>(scene.physics->CollisionPairCount());
}
BENCHMARK(BM_PhysicsStepRoad)->Arg(1)->Arg(0);

// The road with 20 rows of the finale's resting blocks at its end (60 more colliders, about 90
// pairs that touch every step and never change), the ball running down the road meanwhile.
void BM_PhysicsStepRoadWithRestingBlocks(benchmark::State& state) {
    RoadScene scene;
    scene.AddRestingBlocks(20);
    for (auto _ : state) {
        scene.Advance();
        scene.physics->Step(0.02f);
    }
    state.counters["colliders"] = static_cast<double>(scene.physics->ColliderCount());
    state.counters["triggerPairs"] = static_cast<double>(scene.physics->TriggerPairCount());
}
BENCHMARK(BM_PhysicsStepRoadWithRestingBlocks);

void BM_RaycastDownTheRoad(benchmark::State& state) {
    RoadScene scene;
    RaycastHit hit;
    float x = -2.0f;
    for (auto _ : state) {
        x = x > 2.0f ? -2.0f : x + 0.01f;
        benchmark::DoNotOptimize(Physics::Raycast(Vec3(x, 0.5f, 0), Vec3(0, 0, 1), hit, 50.0f));
    }
}
BENCHMARK(BM_RaycastDownTheRoad);

}  // namespace
