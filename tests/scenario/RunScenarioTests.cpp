// Whole runs, headless: a real World with physics, the level, player and steering components built
// by the content prefabs, and scripted touches through the engine's synthetic input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SyntheticInput.h"
#include "engine/spline/SplineFollower.h"
#include "game/content/ContentPrefabs.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/content/LevelLoader.h"
#include "game/core/GameStateHandler.h"
#include "game/core/Singleton.h"
#include "game/core/VantorObjectHelper.h"
#include "game/economy/Formulas.h"
#include "game/economy/UpgradeValues.h"
#include "game/level/EnemyBase.h"
#include "game/level/ObjectFollower.h"
#include "game/level/ObstacleBase.h"
#include "game/level/RandomCreator.h"
#include "engine/math/Random.h"
#include "game/level/SpeedBoostController.h"
#include "game/player/PlayerManager.h"
#include "game/presentation/effects/ParticleManager.h"

namespace {

using VantorCore::GameState;

// A level written for one scenario, registered as "Level/<id>".
std::string MakeLevel(const std::string& id, const std::string& objects, double length = 200,
                      const std::string& playerLevel = R"({"min": 1, "max": 60})") {
    const std::string text = R"({"name": ")" + id + R"(", "playerLevel": )" + playerLevel + R"(,
        "road": {"width": 8, "points": [[0,0,0],[0,0,)" +
                             std::to_string(length) + R"(]]}, "objects": [)" + objects + "]}";
    Game::LevelErrors errors;
    auto level = Game::ParseLevel(text, id + ".json", id, errors);
    EXPECT_TRUE(level) << (errors.empty() ? "" : errors.front().ToString());
    Game::LevelSet set;
    set.levels.push_back(*level);
    Game::RegisterLevelPrefabs(set);
    return level->prefabName;
}

class HeadlessRun {
public:
    explicit HeadlessRun(const std::string& prefab) {
        VantorCore::Singleton::RemoveAll();
        VantorCore::VantorObjectHelper::ClearAll();
        Game::SpeedBoostController::ResetBoosterCount();
        input = &world.System<Engine::InputSystem>();
        synth = &world.AddSystem<Engine::SyntheticInput>(*input);
        state = world.CreateObject("GameState")->AddComponent<VantorCore::GameStateHandler>();
        level = Engine::Instantiate(prefab);
        world.RunFrames(3);
        player = Game::PlayerManager::Instance();
    }
    void TouchToStart() {
        synth->Press(Centre);
        world.RunFrames(2);
    }
    // Drags the held finger sideways by `pixels` over `frames` frames.
    void DragBy(float pixels, int frames) {
        for (int i = 1; i <= frames; ++i) synth->Move(Centre + Engine::Vec2(pixels * static_cast<float>(i) / frames, 0), 0, i - 1);
        world.RunFrames(frames + 1);
    }
    void Seconds(float s) { world.RunFrames(static_cast<int>(s * 60)); }
    double Percent() const { return player->Percent(); }
    Engine::SplineFollower* Follower() const { return player->Follower(); }

    static constexpr Engine::Vec2 Centre{360, 640};
    Engine::World world;
    Engine::InputSystem* input = nullptr;
    Engine::SyntheticInput* synth = nullptr;
    VantorCore::GameStateHandler* state = nullptr;
    Engine::GameObject* level = nullptr;
    Game::PlayerManager* player = nullptr;
};

TEST(RunScenario, TheFirstTouchStartsTheBallAndCollectablesRaiseItsLevel) {
    const auto prefab = MakeLevel("s-collect", R"({"kind": "collectable", "at": 30, "side": 0, "amount": 3},
                                                  {"kind": "collectable", "at": 40, "side": 0, "amount": 4})");
    HeadlessRun run(prefab);
    ASSERT_NE(run.player, nullptr);
    EXPECT_EQ(run.player->NumberLevel(), 1);
    run.Seconds(1);
    EXPECT_DOUBLE_EQ(run.Percent(), 0.0) << "nothing moves before the first touch";
    run.TouchToStart();
    EXPECT_EQ(run.state->CurrentState(), GameState::InGame);
    run.Seconds(3.5f);
    EXPECT_EQ(run.player->NumberLevel(), 1 + 3 + 4);
    EXPECT_GT(run.Percent(), 0.2);
}

TEST(RunScenario, DraggingSteersOntoACollectableBesideTheCentre) {
    const auto prefab = MakeLevel("s-drag", R"({"kind": "collectable", "at": 60, "side": 2.2, "amount": 5})");
    HeadlessRun run(prefab);
    run.TouchToStart();
    run.DragBy(190, 20);  // about 2.3 m to the right
    EXPECT_GT(run.player->GetTransform().LocalPosition().x, 1.8f);
    run.Seconds(4);
    EXPECT_EQ(run.player->NumberLevel(), 6);
}

TEST(RunScenario, AnEnemyBelowIsEatenAndOneAboveCostsLevels) {
    const auto prefab = MakeLevel("s-enemies", R"({"kind": "collectable", "at": 20, "side": 0, "amount": 10},
        {"kind": "enemy", "at": 50, "side": 0, "numberLevel": 6, "roll": "none"},
        {"kind": "enemy", "at": 110, "side": 0, "numberLevel": 40, "damageAmount": 5, "roll": "none"})");
    HeadlessRun run(prefab);
    run.TouchToStart();
    run.Seconds(4);
    EXPECT_EQ(run.player->NumberLevel(), 11 + 6) << "eaten: its level is added";
    size_t enemies = run.world.FindAll<Game::EnemyBase>().size();
    EXPECT_EQ(enemies, 1u) << "the eaten enemy is gone";
    // The first contact with the stronger one (each later one, after the throw-back, costs again).
    int afterHit = -1;
    for (int f = 0; f < 60 * 5 && afterHit < 0; ++f) {
        run.world.RunFrames(1);
        if (run.player->NumberLevel() != 17) afterHit = run.player->NumberLevel();
    }
    EXPECT_EQ(afterHit, 17 - 5) << "a stronger enemy costs its damage";
    EXPECT_EQ(run.world.FindAll<Game::EnemyBase>().size(), 1u) << "and stays";
}

TEST(RunScenario, AnObstacleCostsLevelsAndThrowsTheBallBack) {
    const auto prefab = MakeLevel("s-obstacle", R"({"kind": "collectable", "at": 20, "side": 0, "amount": 10},
        {"kind": "obstacle", "type": "Default", "at": 70, "side": 0, "damageAmount": 3, "width": 8})");
    HeadlessRun run(prefab);
    run.TouchToStart();
    run.Seconds(2);
    ASSERT_EQ(run.player->NumberLevel(), 11);
    double furthest = 0;
    int levelAfterHit = -1;
    for (int f = 0; f < 60 * 6 && levelAfterHit < 0; ++f) {
        run.world.RunFrames(1);
        furthest = std::max(furthest, run.Percent());
        if (run.player->NumberLevel() < 11) levelAfterHit = run.player->NumberLevel();
    }
    EXPECT_EQ(levelAfterHit, 8);
    run.Seconds(0.3f);
    EXPECT_LT(run.Percent(), furthest - 0.005) << "thrown back along the road";
}

TEST(RunScenario, TheBallDiesAtZeroOnceAndStops) {
    const auto prefab = MakeLevel("s-death", R"({"kind": "obstacle", "type": "BreakableDoor", "at": 30, "damageAmount": 5},
        {"kind": "obstacle", "type": "BreakableDoor", "at": 34, "damageAmount": 5})");
    HeadlessRun run(prefab);
    int deaths = 0;
    run.TouchToStart();
    bool wasDead = false;
    for (int f = 0; f < 60 * 5; ++f) {
        run.world.RunFrames(1);
        if (run.player->IsDead() && !wasDead) ++deaths;
        wasDead = run.player->IsDead();
    }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(run.player->NumberLevel(), 0);
    const double at = run.Percent();
    run.Seconds(1);
    EXPECT_DOUBLE_EQ(run.Percent(), at) << "a dead ball stays put";
    EXPECT_LT(at, 40.0 / 200.0) << "it never reached the second door";
}

TEST(RunScenario, TheEasiestShippedLevelCanBeRolledToTheEnd) {
    Game::LevelSet set = Game::LoadLevelSet(VANTOR_LEVELS_DIR);
    ASSERT_TRUE(set.Ok());
    Game::RegisterLevelPrefabs(set);
    HeadlessRun run(set.orderedPrefabs.front());
    Engine::SplineComputer* road = run.Follower()->GetSpline();
    run.TouchToStart();
    int best = 0;
    for (int f = 0; f < 60 * 40 && run.Follower()->GetSpline() == road; ++f) {
        run.world.RunFrames(1);
        best = std::max(best, run.player->NumberLevel());
    }
    EXPECT_FALSE(run.player->IsDead());
    EXPECT_NE(run.Follower()->GetSpline(), road) << "reached the road's end and went on into the bonus section";
    EXPECT_EQ(run.state->CurrentState(), GameState::Bonus);
    EXPECT_GT(best, 1);
}

// The ball's effects in a real run: the ball carries the particle manager, each hit plays its
// named effect at the ball, and the level-up effect is sized by the number level over the running
// level's own player-level range.
struct EffectScaleCase {
    const char* name;
    float minLevel, maxLevel;
};

class BallEffectsInARun : public ::testing::TestWithParam<EffectScaleCase> {
protected:
    void SetUp() override { Game::UpgradeValues::Reset(); }
    void TearDown() override { Game::UpgradeValues::Reset(); }
};

TEST_P(BallEffectsInARun, HitsPlayTheirEffectsAndTheLevelUpFollowsTheLevelsRange) {
    const EffectScaleCase c = GetParam();
    char range[64];
    std::snprintf(range, sizeof range, R"({"min": %g, "max": %g})", static_cast<double>(c.minLevel),
                  static_cast<double>(c.maxLevel));
    const auto prefab = MakeLevel(std::string("s-fx-") + c.name,
                                  R"({"kind": "collectable", "at": 25, "side": 0, "amount": 2},
                                     {"kind": "enemy", "at": 45, "side": 0, "numberLevel": 3, "roll": "none"},
                                     {"kind": "obstacle", "type": "BreakableDoor", "at": 75, "damageAmount": 2})",
                                  200, range);
    HeadlessRun run(prefab);
    ASSERT_NE(run.player, nullptr);
    auto* effects = run.player->GetComponent<Game::ParticleManager>();
    ASSERT_NE(effects, nullptr) << "the ball carries the particle manager";
    Engine::Transform* root = effects->particleRoot.Get();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsChildOf(run.player->GetTransform())) << "effects ride with the ball";

    // A start upgrade bought before the first touch raises the ball and plays the level-up effect.
    Game::UpgradeValues::ChangeCurrentLevelValue(29);
    Game::UpgradeValues::OnLevelValueChangedAction.Invoke();
    const int level = run.player->NumberLevel();
    ASSERT_EQ(level, 30);
    Engine::Transform* ring = nullptr;
    for (Engine::Transform* t : root->Children())
        if (t->GetGameObject().PrefabName() == "Particles/LevelUpRing") ring = t;
    ASSERT_NE(ring, nullptr) << "the level-up effect plays at the ball";
    const double lo = std::trunc(c.minLevel) == 0 ? 10 : std::trunc(c.minLevel);
    const double hi = std::trunc(c.maxLevel) == 0 ? 100 : std::trunc(c.maxLevel);
    const float expected =
        static_cast<float>(std::clamp(Game::Formula1::Map(level, lo, hi, 0.7, 1.2), 0.7, 1.2));
    EXPECT_NEAR(ring->LocalScale().x, expected, 1e-5f);
    EXPECT_NEAR(ring->LocalScale().z, expected, 1e-5f);
    EXPECT_NEAR(effects->GetMappedParticleScale(level, 0.7f, 1.2f), expected, 1e-5f);

    // The run: a gem, an edible enemy and a door to break, each with its effect at the ball.
    const std::set<std::string> hitEffects = {"Particles/CollectSparkBlue", "Particles/EatBurst",
                                              "Particles/DamageHit"};
    std::set<std::string> seen;
    // Played-out copies rest at the ball, stopped and empty, until the next hit plays them again.
    auto liveHitEffects = [&] {
        int n = 0;
        for (Engine::Transform* t : root->Children()) {
            const auto* ps = t->GetGameObject().GetComponent<Engine::ParticleSystem>();
            n += hitEffects.count(t->GetGameObject().PrefabName()) && ps && ps->IsAlive(true) ? 1 : 0;
        }
        return n;
    };
    run.TouchToStart();
    for (int f = 0; f < 60 * 6; ++f) {
        run.world.RunFrames(1);
        for (Engine::Transform* t : root->Children()) seen.insert(t->GetGameObject().PrefabName());
    }
    EXPECT_EQ(run.player->NumberLevel(), 30 + 2 + 3 - 2);
    for (const std::string& effect : hitEffects) EXPECT_EQ(seen.count(effect), 1u) << effect;
    // Nobody keeps these three: each stops once it has played out, and no more copies stay than
    // the pool's own. (The level-up ring is handed to the ball, which keeps it.)
    run.Seconds(3);
    EXPECT_EQ(liveHitEffects(), 0) << "played-out effects stop";
    for (const std::string& effect : hitEffects)
        EXPECT_LE(effects->Pool().CopyCount(effect), Game::EffectPool::MaxCopies) << effect;
}

INSTANTIATE_TEST_SUITE_P(Ranges, BallEffectsInARun,
                         ::testing::Values(EffectScaleCase{"narrow", 20, 40},
                                           EffectScaleCase{"authored", 1, 60},
                                           EffectScaleCase{"wide", 1, 300}),
                         [](const ::testing::TestParamInfo<EffectScaleCase>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace

namespace {

// A 300 m road forking on its left from 60 m to 160 m, with pickups on the side road only, and rails
// from 200 m to 240 m.
std::string MakeForkedLevel(const std::string& id) {
    const std::string text = R"({"name": ")" + id + R"(", "playerLevel": {"min": 1, "max": 60},
        "road": {"width": 8, "points": [[0,0,0],[0,0,300]]},
        "sideRoads": [{"name": "left", "width": 3.6,
                       "along": [[60,-2],[68,-2],[88,-7],[110,-9.5],[132,-7],[152,-2],[160,-2]]}],
        "railways": [{"from": 200, "to": 240}],
        "objects": [{"kind": "collectable", "road": "left", "at": 40, "side": 0, "amount": 3},
                    {"kind": "collectable", "road": "left", "at": 50, "side": 0, "amount": 3},
                    {"kind": "collectable", "at": 120, "side": 2, "amount": 1}]})";
    Game::LevelErrors errors;
    auto level = Game::ParseLevel(text, id + ".json", id, errors);
    EXPECT_TRUE(level) << (errors.empty() ? "" : errors.front().ToString());
    Game::LevelSet set;
    set.levels.push_back(*level);
    Game::RegisterLevelPrefabs(set);
    return level->prefabName;
}

struct ForkTrace {
    int changes = 0;              // how often the ball's spline changed
    float largestStep = 0;        // the largest distance the ball moved in one frame
    bool readyForBonusOnSide = true;
    float sideSpeed = 0;
    bool sawPhysicMode = false;
};

// Rolls on frame by frame until the ball is `metres` along the main road (or time runs out),
// watching how it moves.
ForkTrace RollTo(HeadlessRun& run, Engine::SplineComputer* main, double metres) {
    ForkTrace t;
    Engine::SplineComputer* spline = run.Follower()->GetSpline();
    Engine::Vec3 last = run.player->GetTransform().Position();
    for (int f = 0; f < 60 * 30; ++f) {
        run.world.RunFrames(1);
        const Engine::Vec3 now = run.player->GetTransform().Position();
        t.largestStep = std::max(t.largestStep, glm::distance(now, last));
        last = now;
        if (run.Follower()->GetSpline() != spline) {
            spline = run.Follower()->GetSpline();
            ++t.changes;
        }
        if (spline != main) {
            t.readyForBonusOnSide = t.readyForBonusOnSide && run.player->ReadyForBonus();
            t.sideSpeed = run.player->GetSpeed();
        }
        t.sawPhysicMode = t.sawPhysicMode || run.player->InPhysicMode();
        if (spline == main && run.Follower()->GetDistance() >= metres) break;
    }
    return t;
}

TEST(RunScenario, SteeredLeftTheBallTakesTheSideRoadAndComesBack) {
    HeadlessRun run(MakeForkedLevel("s-fork"));
    Engine::SplineComputer* main = run.Follower()->GetSpline();
    run.TouchToStart();
    run.DragBy(-170, 20);  // about 2 m to the left, onto the side road's start
    ASSERT_LT(run.player->GetTransform().LocalPosition().x, -1.5f);
    const ForkTrace t = RollTo(run, main, 170);
    EXPECT_EQ(t.changes, 2) << "onto the side road and back";
    EXPECT_LT(t.largestStep, 0.6f) << "no jump at either change, only the roll of a frame";
    EXPECT_FALSE(t.readyForBonusOnSide);
    EXPECT_FLOAT_EQ(t.sideSpeed, 24.0f);
    EXPECT_EQ(run.player->NumberLevel(), 1 + 3 + 3) << "the side road's pickups, not the main road's";
    EXPECT_TRUE(run.player->ReadyForBonus());
    EXPECT_FLOAT_EQ(run.player->GetSpeed(), 16.0f);
    EXPECT_LE(std::abs(run.player->GetTransform().LocalPosition().x), run.player->PlayerController()->XBound());
}

TEST(RunScenario, KeptRightTheBallPassesTheForkAndRidesTheRails) {
    HeadlessRun run(MakeForkedLevel("s-rails"));
    Engine::SplineComputer* main = run.Follower()->GetSpline();
    run.TouchToStart();
    run.DragBy(170, 20);  // about 2 m to the right: the main road's pickup at 120 m
    ForkTrace t = RollTo(run, main, 190);
    EXPECT_EQ(t.changes, 0);
    EXPECT_EQ(run.player->NumberLevel(), 1 + 1);
    EXPECT_FALSE(t.sawPhysicMode);
    // Over the rails the ball is a free body and comes back onto the road after them.
    t = RollTo(run, main, 260);
    EXPECT_TRUE(t.sawPhysicMode);
    EXPECT_FALSE(run.player->InPhysicMode());
    EXPECT_GE(run.Follower()->GetDistance(), 260.0);
    EXPECT_TRUE(run.Follower()->follow);
    EXPECT_LT(t.largestStep, 0.6f) << "nor at the rails' ends";
    EXPECT_LE(std::abs(run.player->GetTransform().LocalPosition().x), run.player->PlayerController()->XBound());
}

}  // namespace

namespace {

// ---- the camera's target and the pieces a level file places beside the track ----------------------

Engine::Transform* CameraTarget(const HeadlessRun& run) { return run.player->CameraTarget(); }

// The camera's target steers with the ball but within 1.25 m: inside that it is where the ball is
// (moved once, by its own steering, not by the ball's as well), beyond it the view stays put.
TEST(RunScenario, TheCameraTargetFollowsTheBallSidewaysOnlyWithinItsBound) {
    HeadlessRun run(MakeLevel("s-camera", R"({"kind": "collectable", "at": 150, "side": 0, "amount": 1})"));
    ASSERT_NE(CameraTarget(run), nullptr);
    Game::HorizontalSwerveInputController* steering = run.player->CameraTargetController();
    ASSERT_NE(steering, nullptr);
    EXPECT_EQ(&steering->GetTransform(), CameraTarget(run));
    EXPECT_FLOAT_EQ(steering->XBound(), 1.25f) << "an 8 m road's bound is capped for the camera";
    EXPECT_EQ(CameraTarget(run)->Parent(), run.player->GetTransform().Parent()) << "beside the ball, not on it";
    run.TouchToStart();
    run.DragBy(60, 10);  // under a metre
    const float ballX = run.player->GetTransform().LocalPosition().x;
    ASSERT_GT(ballX, 0.3f);
    ASSERT_LT(ballX, 1.2f);
    EXPECT_NEAR(CameraTarget(run)->LocalPosition().x, ballX, 1e-4f);
    EXPECT_NEAR(CameraTarget(run)->Position().x, run.player->GetTransform().Position().x, 1e-4f);
    run.DragBy(300, 20);  // on to the road's edge
    EXPECT_NEAR(run.player->GetTransform().LocalPosition().x, run.player->PlayerController()->XBound(), 1e-4f);
    EXPECT_NEAR(CameraTarget(run)->LocalPosition().x, 1.25f, 1e-4f);
    // Over to the other edge and back: the two are together again as soon as the ball is within the
    // camera's bound, however far the finger went past it.
    run.DragBy(-900, 40);
    EXPECT_NEAR(CameraTarget(run)->LocalPosition().x, -1.25f, 1e-4f);
    for (int i = 1; i <= 20; ++i)  // 3 m back from where the finger is
        run.synth->Move(HeadlessRun::Centre + Engine::Vec2(-900.0f + 250.0f * static_cast<float>(i) / 20, 0), 0, i - 1);
    run.world.RunFrames(21);
    const float back = run.player->GetTransform().LocalPosition().x;
    ASSERT_GT(back, -1.2f);
    EXPECT_NEAR(CameraTarget(run)->LocalPosition().x, back, 1e-4f);
}

// While the ball is held (here the run is over) the camera's target is held with it.
TEST(RunScenario, TheCameraTargetIsHeldWhenTheBallIs) {
    HeadlessRun run(MakeLevel("s-camera-held", R"({"kind": "collectable", "at": 150, "side": 0, "amount": 1})"));
    run.TouchToStart();
    run.player->StopAllMovementForAnimation();
    EXPECT_TRUE(run.player->CameraTargetController()->DisableInput());
    const float before = CameraTarget(run)->LocalPosition().x;
    run.DragBy(120, 10);
    EXPECT_FLOAT_EQ(CameraTarget(run)->LocalPosition().x, before);
}

Engine::Transform* ShapeOf(Game::ObjectFollower& f) { return f.GetTransform().Find("Shape"); }

// A decoration that follows the ball keeps its offset from it wherever the ball goes.
TEST(RunScenario, AFollowerOfThePlayerKeepsItsOffsetToTheBall) {
    HeadlessRun run(MakeLevel("s-follow-ball",
                              R"({"kind": "decoration", "shape": "torus", "size": 1, "follow": "player", "offset": [0, 3, 0]})"));
    const auto followers = run.world.FindAll<Game::ObjectFollower>();
    ASSERT_EQ(followers.size(), 1u);
    Engine::Transform* shape = ShapeOf(*followers.front());
    ASSERT_NE(shape, nullptr);
    const Engine::Vec3 offset(0, 3 + 0.5f, 0);  // and its shape stands on its own foot
    EXPECT_LT(glm::distance(shape->Position(), run.player->GetTransform().Position() + offset), 1e-4f);
    run.TouchToStart();
    run.DragBy(-150, 15);
    run.Seconds(1.5f);
    ASSERT_GT(run.Percent(), 0.05);
    EXPECT_LT(glm::distance(shape->Position(), run.player->GetTransform().Position() + offset), 1e-4f);
}

// An obstacle with side choices is made at one of them, the same one for the same seed, and a
// follower naming it rides with it wherever it stands.
TEST(RunScenario, ARandomObstacleStandsAtOneOfItsChoicesTheSameForASeed) {
    const std::vector<float> choices{-2.6f, 0.0f, 2.6f};
    const auto prefab = MakeLevel(
        "s-random", R"({"kind": "obstacle", "type": "GroundSpike", "at": 80, "damageAmount": 2, "name": "spike",
                        "sideChoices": [-2.6, 0, 2.6]},
                       {"kind": "decoration", "shape": "cone", "size": 0.6, "follow": "spike", "offset": [0, 2, 0]})");
    auto placeFor = [&](uint32_t seed) {
        Engine::Random::InitState(seed);
        HeadlessRun run(prefab);
        const auto creators = run.world.FindAll<Game::RandomCreator>();
        EXPECT_EQ(creators.size(), 1u);
        Engine::GameObject* made = creators.empty() ? nullptr : creators.front()->Created();
        EXPECT_NE(made, nullptr);
        if (!made) return 99.0f;
        EXPECT_NE(made->GetComponent<Game::ObstacleBase>(), nullptr);
        EXPECT_EQ(made->GetComponent<Game::ObstacleBase>()->damageAmount, 2) << "the level's numbers, not the template's";
        EXPECT_NEAR(made->GetTransform().Position().z, 80.0f, 0.05f) << "at its place along the road";
        const auto followers = run.world.FindAll<Game::ObjectFollower>();
        EXPECT_EQ(followers.size(), 1u);
        if (!followers.empty()) {
            Engine::Transform* body = made->GetTransform().Find("Body");
            EXPECT_EQ(followers.front()->transformToFollow.Get(), body) << "bound when the obstacle was made";
            EXPECT_LT(glm::distance(ShapeOf(*followers.front())->Position(), body->Position() + Engine::Vec3(0, 2.3f, 0)),
                      1e-4f);
        }
        return made->GetTransform().Position().x;
    };
    std::set<float> seen;
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        const float x = placeFor(seed);
        EXPECT_FLOAT_EQ(placeFor(seed), x) << "seed " << seed;
        bool isChoice = false;
        for (float c : choices) isChoice = isChoice || std::abs(x - c) < 1e-3f;
        EXPECT_TRUE(isChoice) << x;
        seen.insert(std::round(x * 10) / 10);
    }
    EXPECT_GT(seen.size(), 1u) << "the seed picks the place";
}

// A follower finds what it names in the built level; a name that is not there stops the level
// from loading, with the field and the name said.
TEST(RunScenario, AFollowerBindsTheObjectItNamesAndAMissingNameIsALevelError) {
    HeadlessRun run(MakeLevel(
        "s-follow-enemy", R"({"kind": "enemy", "at": 90, "side": 1, "numberLevel": 1, "name": "rolling", "distanceToEnable": 80},
                             {"kind": "decoration", "shape": "sphere", "size": 0.5, "follow": "rolling", "offset": [0, 2, 0]})"));
    const auto enemies = run.world.FindAll<Game::EnemyBase>();
    const auto followers = run.world.FindAll<Game::ObjectFollower>();
    ASSERT_EQ(enemies.size(), 1u);
    ASSERT_EQ(followers.size(), 1u);
    EXPECT_EQ(followers.front()->transformToFollow.Get(), &enemies.front()->GetTransform());
    run.TouchToStart();
    run.Seconds(2);  // the enemy rolls towards the ball
    ASSERT_EQ(run.world.FindAll<Game::EnemyBase>().size(), 1u);
    EXPECT_LT(enemies.front()->GetTransform().Position().z, 89.0f) << "it has rolled";
    EXPECT_LT(glm::distance(ShapeOf(*followers.front())->Position(),
                            enemies.front()->GetTransform().Position() + Engine::Vec3(0, 2.25f, 0)),
              1e-4f);

    Game::LevelErrors errors;
    const std::string broken = R"({"name": "b", "playerLevel": {"min": 1, "max": 60},
        "road": {"width": 8, "points": [[0,0,0],[0,0,200]]},
        "objects": [{"kind": "decoration", "shape": "sphere", "follow": "rolling"}]})";
    EXPECT_FALSE(Game::ParseLevel(broken, "b.json", "b", errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front().ToString(),
              "b.json: objects[0].follow: no object named \"rolling\" in objects (give one a \"name\", or follow "
              "\"player\")");
}

}  // namespace
