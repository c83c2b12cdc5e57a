#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "game/core/IFadeTiming.h"
#include "game/core/LevelMono.h"

namespace Game {
class UIManager;
}

namespace GameCoreTests {

// A level template's root component.
class TestLevel : public VantorCore::LevelMono {};

// A fader that covers the screen at once; counts how often it was asked.
class TestFader : public Engine::Component, public VantorCore::IFadeTiming {
public:
    void FadeInOut() override { ++fadeCount; }
    float FadeInDuration() const override { return fadeIn; }
    float WaitDuration() const override { return wait; }
    int fadeCount = 0;
    float fadeIn = 0.5f;
    float wait = 0.25f;
};

// A real world and a private data folder per test; prefabs registered through the fixture are
// removed afterwards, and the registry, remote caches and remote sources start empty.
class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The game's real screens (the shell's game canvas), as the game scene holds them.
    Game::UIManager* AddInterface();
    void RegisterLevel(const std::string& name);
    void RegisterLevels(const std::vector<std::string>& names);
    void RegisterPrefab(const std::string& name, Engine::Prefabs::Builder builder);
    // Remote values as KEY=VALUE, replacing every earlier source; the getters' caches are emptied.
    void SetRemote(const std::vector<std::string>& overrides);

    std::filesystem::path SavePath() const;
    std::string ReadBytes(const std::filesystem::path& path) const;
    void WriteBytes(const std::filesystem::path& path, const std::string& bytes) const;
    // Files in the data folder whose names start with `prefix`.
    std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const;

    std::filesystem::path dataFolder;
    std::unique_ptr<Engine::World> world;
    std::vector<std::string> prefabNames;
};

}  // namespace GameCoreTests
