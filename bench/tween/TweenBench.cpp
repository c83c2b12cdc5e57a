// Frame cost of running tweens: a screen full of moving things (position tweens on Transforms) and
// of interface fades (float tweens through setters). The target is well under a millisecond for a
// thousand. The allocation counter shows that a frame of running tweens allocates nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"

// Counting replacements of the global allocation functions. GCC pairs the inlined free with the
// library's operator new and warns; the pair here is malloc/free on both sides.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace Engine;

namespace {

constexpr float FrameTime = 1.0f / 60.0f;

void RunFrames(benchmark::State& state, World& world) {
    world.RunFrames(3, FrameTime);  // past the first updates, where start values are read
    long long before = allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        world.Frame(FrameTime);
        ++frames;
    }
    state.counters["allocs/frame"] =
        static_cast<double>(allocations.load() - before) / static_cast<double>(std::max(1LL, frames));
    state.counters["tweens"] = Tweens::ActiveCount();
}

void PositionTweens(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        Transform& t = world.CreateObject("Mover")->GetTransform();
        t.SetPosition(Vec3(static_cast<float>(i), 0, 0));
        Tweens::DoMove(t, Vec3(static_cast<float>(i), 2, 5), 1.0f + 0.001f * static_cast<float>(i))
            .SetEase(Ease::OutBack)
            .SetLoops(-1, LoopType::Yoyo);
    }
    RunFrames(state, world);
}
BENCHMARK(PositionTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

void FloatTweens(benchmark::State& state) {
    World world;
    const int count = static_cast<int>(state.range(0));
    std::vector<float> alphas(static_cast<size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
        float* slot = &alphas[static_cast<size_t>(i)];
        Tweens::DoFloat(0.0f, 1.0f, 0.5f + 0.001f * static_cast<float>(i), [slot](float v) { *slot = v; })
            .SetEase(Ease::InOutSine)
            .SetLoops(-1, LoopType::Yoyo);
    }
    RunFrames(state, world);
    benchmark::DoNotOptimize(alphas.data());
}
BENCHMARK(FloatTweens)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The frame loop alone, to read the figures above against.
void EmptyFrame(benchmark::State& state) {
    World world;
    world.System<TweenSystem>();
    RunFrames(state, world);
}
BENCHMARK(EmptyFrame)->Unit(benchmark::kMicrosecond);

// Popups and rewards make and finish tweens all the time: a thousand made, played one frame and
// killed.
void CreateAndKill(benchmark::State& state) {
    World world;
    Transform& t = world.CreateObject("Target")->GetTransform();
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) Tweens::DoMove(t, Vec3(1, 2, 3), 0.5f).SetDelay(0.1f);
        world.Frame(FrameTime);
        Tweens::KillAll();
    }
}
BENCHMARK(CreateAndKill)->Unit(benchmark::kMicrosecond);

}  // namespace
