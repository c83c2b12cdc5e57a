#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/spline/SplineComputer.h"

using namespace Engine;

namespace {

// A 500 m road of 26 points that weaves up to 12 m sideways, like the game's levels.
std::vector<Vec3> RoadPoints() {
    std::vector<Vec3> pts;
    for (int i = 0; i <= 25; ++i) {
        const float z = 20.0f * static_cast<float>(i);
        pts.emplace_back(12.0f * std::sin(0.45f * static_cast<float>(i)), 0.0f, z);
    }
    return pts;
}

void BM_Project10kOn500mRoad(benchmark::State& state) {
    World world;
    auto* road = world.CreateObject("Road")->AddComponent<SplineComputer>();
    road->SetPoints(RoadPoints());
    RandomStream rng(7);
    // Points near the road, where the game projects balls: within the road width and a little above.
    std::vector<Vec3> queries;
    for (int i = 0; i < 10000; ++i) {
        const SplineSample s = road->Evaluate(rng.Value());
        queries.push_back(s.Offset({rng.Range(-4.0f, 4.0f), rng.Range(0.0f, 2.0f)}));
    }
    for (auto _ : state) {
        double sum = 0;
        for (const Vec3& q : queries) sum += road->Project(q).percent;
        benchmark::DoNotOptimize(sum);
    }
    state.counters["length_m"] = road->Length();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
}
BENCHMARK(BM_Project10kOn500mRoad)->Unit(benchmark::kMillisecond);

void BM_Rebuild500mRoad(benchmark::State& state) {
    World world;
    auto* road = world.CreateObject("Road")->AddComponent<SplineComputer>();
    const auto pts = RoadPoints();
    for (auto _ : state) road->SetPoints(pts);
}
BENCHMARK(BM_Rebuild500mRoad)->Unit(benchmark::kMicrosecond);

}  // namespace
