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
