/*
 * Gives the effect tests a repeatable world: singletons cleared, random numbers seeded, log lines
 * kept in memory. Tests step time with Frames at 60 frames a second and then look for log text
 * with CountLogs.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/storage/Log.h"
#include "game/core/Singleton.h"

namespace Game::Testing {

// A fresh world per test with the registry emptied and log lines collected.
class EffectsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        VantorCore::Singleton::RemoveAll();
        Engine::Random::InitState(1234);
        world = std::make_unique<Engine::World>();
        Engine::Log::SetDebugEnabled(true);
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view message) {
            logs.push_back({level, std::string(message)});
        });
    }
    void TearDown() override {
        // The world goes first, while the sink still works; the sink captures this fixture, so it
        // must be reset before the fixture dies.
        world.reset();
        VantorCore::Singleton::RemoveAll();
        Engine::Log::ResetSink();
    }
    int CountLogs(const std::string& part) const {
        int n = 0;
        for (const auto& l : logs)
            if (l.second.find(part) != std::string::npos) ++n;
        return n;
    }
    void Frames(int n) { world->RunFrames(n, 1.0f / 60.0f); }

    std::unique_ptr<Engine::World> world;
    std::vector<std::pair<Engine::LogLevel, std::string>> logs;
};

}  // namespace Game::Testing
