#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "game/presentation/sound/AudioManager.h"

namespace SoundTests {

inline constexpr float Frame60 = 1.0f / 60.0f;

// A real world with the sound prefabs registered, a private data folder and an empty registry.
// The mixer runs on the device clock, so voices move only when a test mixes: what a test hears is
// exactly what it pulled through Mix.
class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Engine::AudioSystem& Mixer() { return world->System<Engine::AudioSystem>(); }
    // Pulls `frames` stereo frames from the mixer.
    std::vector<float> Mix(int frames);
    void Frames(int n) { world->RunFrames(n, Frame60); }
    Game::AudioManager& MakeAudioManager();

    std::filesystem::path dataFolder;
    std::unique_ptr<Engine::World> world;
};

float Rms(const std::vector<float>& samples);
float MaxAbs(const std::vector<float>& samples);

}  // namespace SoundTests
