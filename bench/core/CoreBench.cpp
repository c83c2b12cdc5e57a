// Frame cost of the object model: the update loop over many components, and the churn of
// creating and destroying objects as levels load.
#include <benchmark/benchmark.h>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

using namespace Engine;

namespace {

class Mover : public Component {
public:
    float speed = 1.0f;

protected:
    void Update() override {
        Transform& t = GetTransform();
        t.SetLocalPosition(t.LocalPosition() + Vec3(0, 0, speed * Time::DeltaTime()));
    }
};

class Counter : public Component {
public:
    int ticks = 0;

protected:
    void Update() override { ++ticks; }
};

template <class C>
void FrameWithComponents(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    // Spread over a shallow hierarchy, as a level is: a hundred groups of children.
    std::vector<GameObject*> groups;
    for (int g = 0; g < 100; ++g) groups.push_back(world.CreateObject("Group"));
    for (int i = 0; i < count; ++i) {
        GameObject* go = world.CreateObject("Item", &groups[static_cast<size_t>(i % 100)]->GetTransform());
        go->AddComponent<C>();
    }
    world.Frame(1.0f / 60.0f);
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_FrameUpdateCounters(benchmark::State& state) {
    FrameWithComponents<Counter>(state);
}
void BM_FrameUpdateMovers(benchmark::State& state) {
    FrameWithComponents<Mover>(state);
}
BENCHMARK(BM_FrameUpdateCounters)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameUpdateMovers)->Arg(10000)->Unit(benchmark::kMicrosecond);

// What a level mostly is: components with nothing to do each frame (renderers, labels, markers),
// and one in ten that updates.
class Marker : public Component {};

void BM_FrameMostlyQuiet(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    std::vector<GameObject*> groups;
    for (int g = 0; g < 100; ++g) groups.push_back(world.CreateObject("Group"));
    for (int i = 0; i < count; ++i) {
        GameObject* go = world.CreateObject("Item", &groups[static_cast<size_t>(i % 100)]->GetTransform());
        if (i % 10 == 0)
            go->AddComponent<Counter>();
        else
            go->AddComponent<Marker>();
    }
    world.Frame(1.0f / 60.0f);
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameMostlyQuiet)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Looking components up by a base type, as managers and cameras find their parts: four objects of
// five components each, asked for a type two of them have.
class Part : public Component {};
class Wheel final : public Part {};
class Seat final : public Part {};

void BM_GetComponentByBase(benchmark::State& state) {
    World world;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = world.CreateObject("Cart");
        go->AddComponent<Marker>();
        go->AddComponent<Counter>();
        go->AddComponent<Mover>();
        go->AddComponent<Wheel>();
        go->AddComponent<Seat>();
        objects.push_back(go);
    }
    for (auto _ : state)
        for (GameObject* go : objects) {
            benchmark::DoNotOptimize(go->GetComponent<Part>());
            benchmark::DoNotOptimize(go->GetComponent<Seat>());
        }
    state.SetItemsProcessed(state.iterations() * 8);
}
BENCHMARK(BM_GetComponentByBase);

void BM_InstantiateAndDestroyPrefab(benchmark::State& state) {
    World world;
    Prefabs::Register("Bench/Thing", [](GameObject& root) {
        root.AddComponent<Counter>();
        for (int i = 0; i < 4; ++i)
            root.GetScene()->CreateObject("Part", &root.GetTransform())->AddComponent<Counter>();
    });
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) Destroy(Instantiate("Bench/Thing"));
        world.Frame(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_InstantiateAndDestroyPrefab)->Unit(benchmark::kMicrosecond);

}  // namespace
