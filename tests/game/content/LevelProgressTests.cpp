// How far along its road a shipped level says the ball is: nothing at the start, all of it at the
// bonus section, never less than before on the way; and every pickup counted for the stars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/spline/SplineFollower.h"
#include "game/content/ContentPrefabs.h"
#include "game/level/CollectableController.h"
#include "game/level/Level.h"
#include "game/player/PlayerHolder.h"
#include "game/presentation/ILevelProgress.h"

namespace {

const Game::LevelSet& Levels() {
    static const Game::LevelSet set = [] {
        auto s = Game::LoadLevelSet(VANTOR_LEVELS_DIR);
        Game::RegisterLevelPrefabs(s);
        return s;
    }();
    return set;
}

TEST(LevelProgress, GrowsFromNothingAtTheStartToAllOfItAtTheBonusSection) {
    ASSERT_FALSE(Levels().levels.empty());
    for (const Game::LevelData& data : Levels().levels) {
        SCOPED_TRACE(data.prefabName);
        Engine::World world;
        Engine::GameObject* root = Engine::Instantiate(data.prefabName);
        ASSERT_NE(root, nullptr);
        auto* level = root->GetComponent<Game::Level>();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(world.Find<Game::ILevelProgress>(), static_cast<Game::ILevelProgress*>(level)) << "the service";
        Engine::SplineFollower* follower = root->GetComponentInChildren<Game::PlayerHolder>()->Follower();
        ASSERT_NE(follower, nullptr);

        follower->SetDistance(0.0);
        EXPECT_NEAR(level->Progress01(), 0.0f, 1e-3f);
        float last = 0.0f;
        const int steps = 40;
        for (int i = 1; i <= steps; ++i) {
            follower->SetDistance(data.bonusAt * i / steps);
            const float now = level->Progress01();
            EXPECT_GE(now, last) << "step " << i;
            EXPECT_NEAR(now, static_cast<float>(i) / steps, 0.02f) << "step " << i;
            last = now;
        }
        EXPECT_NEAR(last, 1.0f, 1e-3f);
        // Moving back (a reset ball, a projection on a bend) does not undo the way already made.
        follower->SetDistance(data.bonusAt * 0.25);
        EXPECT_NEAR(level->Progress01(), 1.0f, 1e-3f);
        level->PrepareStart();
        EXPECT_NEAR(level->Progress01(), 0.25f, 0.02f) << "a new run starts from where the ball stands";
    }
}

TEST(LevelProgress, CountsEveryPickupOfTheLevelSideRoadsIncluded) {
    for (const Game::LevelData& data : Levels().levels) {
        SCOPED_TRACE(data.prefabName);
        Engine::World world;
        Engine::GameObject* root = Engine::Instantiate(data.prefabName);
        ASSERT_NE(root, nullptr);
        auto* level = root->GetComponent<Game::Level>();
        const auto pickups = root->GetComponentsInChildren<Game::CollectableController>(true);
        ASSERT_FALSE(pickups.empty());
        EXPECT_EQ(level->CollectableCount(), static_cast<int32_t>(pickups.size()));
        EXPECT_FLOAT_EQ(level->CollectedShare01(), 0.0f);
    }
}

}  // namespace
