/*
 * Gives the audio tests a world, a mixer and a sine generator. SetUp puts the mixer on the device
 * clock, so playback moves on when a test calls Pull, not when world frames run. Sources from
 * MakeSource are heard in what Pull returns.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace Engine::Testing {

constexpr int Rate = 48000;

inline std::vector<float> Sine(float hz, int frames, int rate = Rate, float amplitude = 1.0f) {
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(i)] =
            amplitude * std::sin(2.0f * 3.14159265358979f * hz * static_cast<float>(i) / rate);
    return s;
}

// A world whose mixer is driven by the test, the way a device would drive it.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        mixer = &world.AddSystem<AudioSystem>(Rate);
        mixer->UseDeviceClock(true);
    }
    AudioSource* MakeSource(AudioClipPtr clip, float volume = 1.0f) {
        auto* s = world.CreateObject("Source")->AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetClip(std::move(clip));
        s->SetVolume(volume);
        return s;
    }
    std::vector<float> Pull(int frames) {
        // Two floats per frame, left then right. The 123 prefill makes a sample that Mix leaves
        // unwritten show up as a wrong value.
        std::vector<float> out(static_cast<size_t>(frames) * 2, 123.0f);
        mixer->Mix(out.data(), frames);
        return out;
    }

    World world;
    AudioSystem* mixer = nullptr;
};

}  // namespace Engine::Testing
