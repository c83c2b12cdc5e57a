#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/Rigidbody.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePositioner.h"
#include "game/core/GameState.h"
#include "game/core/GameStateHandler.h"
#include "game/level/PlayerDetector.h"
#include "game/player/PlayerManager.h"

namespace LevelTests {

// A real world stepped at 1/60 s, a private data folder, and empty registries, remote values and
// caches for every case.
class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    void Frames(int n) { world->RunFrames(n, 1.0f / 60.0f); }
    // Remote values as KEY=VALUE; the getters' caches are emptied.
    void SetRemote(const std::vector<std::string>& overrides);

    VantorCore::GameStateHandler* States();
    void SetState(VantorCore::GameState state) { States()->ChangeGameState(state); }

    // A straight road along +Z of the given length.
    Engine::SplineComputer* MakeRoad(float length);
    // The player's ball: a kinematic sphere with the ball's parts, following `road` (not moving
    // by itself), initialised at `level`.
    Game::PlayerManager* MakeBall(int level, Engine::SplineComputer* road = nullptr);
    // Puts the ball at a world position (the kinematic body follows its transform).
    void PlaceBall(const Engine::Vec3& position);
    // A trigger box with a detector at `position`.
    Game::PlayerDetector* MakeDetector(const std::string& name, const Engine::Vec3& position,
                                       const Engine::Vec3& size = Engine::Vec3(2.0f));
    // Drives the ball from z0 to z1 along x = 0, one frame per step.
    void RollBall(float z0, float z1, int frames);

    std::filesystem::path dataFolder;
    std::unique_ptr<Engine::World> world;
    Engine::GameObject* ballObject = nullptr;
    Engine::SplineFollower* ballFollower = nullptr;
    Game::PlayerManager* ball = nullptr;
};

}  // namespace LevelTests
