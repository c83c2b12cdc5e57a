// How long the device callback holds the mixer for one buffer, by number of playing voices.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace {

void BM_MixBuffer(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const int frames = 512;
    Engine::World world;
    auto& mixer = world.AddSystem<Engine::AudioSystem>(48000, 64);
    mixer.UseDeviceClock(true);
    std::vector<float> tone(48000);
    // 0.05 radians a sample is about 382 Hz at 48 kHz.
    for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.1f * std::sin(0.05f * static_cast<float>(i));
    const auto clip = Engine::AudioClip::FromSamples("tone", 1, 48000, tone);
    for (int v = 0; v < voices; ++v) {
        auto* s = world.CreateObject("s")->AddComponent<Engine::AudioSource>();
        s->SetClip(clip);
        // Without looping, the one-second clip would run out after about 94 buffers at pitch 1,
        // and the rest of the loop would time silence.
        s->SetLoop(true);
        // Voice 0 keeps pitch 1, so the one-voice run has no fractional step; voice 63 plays at
        // 1.63.
        s->SetPitch(1.0f + 0.01f * static_cast<float>(v));  // fractional steps: the interpolating path
        s->Play();
    }
    // Two floats per frame, for stereo output.
    std::vector<float> out(frames * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    // Items are frames, so the reported rate divided by 48,000 tells how many times faster than
    // real time the mix runs.
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_MixBuffer)->Arg(1)->Arg(8)->Arg(32)->Arg(64);

}  // namespace
