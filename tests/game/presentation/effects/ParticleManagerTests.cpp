/*
 * Checks the path from a particle table to effects playing in a world. The table tests parse JSON
 * and look at the reported error paths. The fixture tests put a manager on a ball, step frames and
 * count children and live particles to see effects spawn, rest or vanish. Others cover the scale
 * derived from a level range, the costume's collect effect and the timed destruction of effects.
 * The level range hook is static, so it is put back around each fixture test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "EffectsFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "game/economy/Formulas.h"
#include "game/level/Level.h"
#include "game/presentation/effects/EffectLifetime.h"
#include "game/presentation/effects/ICostumeParticleSource.h"
#include "game/presentation/effects/ParticleManager.h"
#include "game/presentation/effects/ParticleTable.h"

namespace Game {
namespace {

using Testing::EffectsFixture;

// Holds one ball with a started manager. The raw pointers stay usable as long as the world does,
// so nothing may touch them after the base TearDown.
class ParticleManagerTest : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        // LevelRange is shared by all managers, so a known value is set before the first one is
        // created.
        ParticleManager::LevelRange = &ParticleManager::RunningLevelRange;
        ball = world->CreateObject("Ball");
        manager = ball->AddComponent<ParticleManager>();
        Frames(1);  // Start: takes the shipped table
    }
    void TearDown() override {
        // Tests install their own lambdas here; left in place, one would decide the scale in later
        // tests.
        ParticleManager::LevelRange = &ParticleManager::RunningLevelRange;
        EffectsFixture::TearDown();
        Engine::RenderSettings::Reset();  // a level switches the fog on
    }
    // Sums over the whole subtree, so particles of nested systems such as a ring inside a spark
    // count too.
    int LiveParticlesUnder(Engine::GameObject& root) {
        int n = 0;
        for (auto* ps : root.GetComponentsInChildren<Engine::ParticleSystem>()) n += ps->ParticleCount();
        return n;
    }
    int ChildCount() { return ball->GetTransform().ChildCount(); }
    // The ball's effects that still play or show particles (played-out pooled copies stay, at rest).
    int BusyEffects() {
        int n = 0;
        // Looks at direct children that carry a particle system themselves; a child without one is
        // passed over.
        for (Engine::Transform* t : ball->GetTransform().Children())
            if (auto* ps = t->GetGameObject().GetComponent<Engine::ParticleSystem>(); ps && ps->IsAlive(true))
                ++n;
        return n;
    }

    Engine::GameObject* ball = nullptr;
    ParticleManager* manager = nullptr;
};

TEST(ParticleTableFile, ShippedTableLoadsCleanly) {
    const ParticleTable table = ParticleTable::LoadFile(ParticleTable::ShippedPath());
    // Turns each table error into its own failure with its message, so one run lists them all.
    for (const auto& e : table.Errors()) ADD_FAILURE() << e.Message();
    // A lower bound, so adding effects to the shipped table does not break the test.
    EXPECT_GE(table.Particles().size(), 11u);
}

// Errors are expected to pile up in one pass instead of stopping at the first. Paths use dots for
// fields and zero-based indexes for arrays, so "Nope", the second entry of the second particle, is
// particles[1].blueprintList[1].
TEST(ParticleTableFile, BadFieldsAreReportedWithTheirPath) {
    const ParticleTable table = ParticleTable::Parse(R"({
        "blueprints": { "A": { "lifetime": "long", "look": "blob" }, "B": { "bursts": [[0, 5]] } },
        "particles": [ { "particleName": "X", "blueprintList": ["A"] },
                       { "particleName": "Y", "blueprintList": ["B", "Nope"] },
                       { "particleName": "Z", "blueprintList": ["B"], "offset": [0, 1] } ] })",
                                                     "t.json");
    std::vector<std::string> paths;
    for (const auto& e : table.Errors()) paths.push_back(e.path);
    EXPECT_NE(std::find(paths.begin(), paths.end(), "blueprints.A.lifetime"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "blueprints.A.look"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "particles[1].blueprintList[1]"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), "particles[2].offset"), paths.end());
    // One bad field rejects the whole blueprint, while B, which has none, is kept even though no
    // particle using it survives.
    EXPECT_EQ(table.FindBlueprint("A"), nullptr);
    EXPECT_NE(table.FindBlueprint("B"), nullptr);
    EXPECT_TRUE(table.Particles().empty());  // X names a rejected emitter, Y a missing one, Z a bad offset
    // rfind with start position 0 can match just at the beginning, so this checks that the message
    // starts with the file name.
    EXPECT_EQ(table.Errors().front().Message().rfind("t.json: ", 0), 0u);

    const ParticleTable garbage = ParticleTable::Parse("{ not json", "g.json");
    // Text that is not JSON gives one error for the document and an empty table, with no exception
    // reaching the caller.
    ASSERT_EQ(garbage.Errors().size(), 1u);
    EXPECT_TRUE(garbage.Particles().empty());
}

TEST_F(ParticleManagerTest, EveryNamedEffectResolvesAndPlays) {
    const std::vector<std::string> names = {ParticleManager::DefaultParticle,
                                            manager->CollectableCollectParticle(),
                                            ParticleManager::EatParticle,
                                            manager->DamageParticle(),
                                            manager->SpeedParticle(),
                                            ParticleManager::LevelUpParticle,
                                            ParticleManager::FinishBonusParticle,
                                            ParticleManager::BonusBallPower};
    // No costume source exists in this world, so the collect effect keeps its default name.
    EXPECT_EQ(manager->CollectableCollectParticle(), "BlueCollectable");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ASSERT_NE(manager->Container()->GetParticle(name), nullptr);
        // The previous name must have played out completely, otherwise its leftovers would satisfy
        // the checks below for this one.
        ASSERT_EQ(BusyEffects(), 0);
        manager->CreateParticles(name);
        EXPECT_GT(BusyEffects(), 0);
        Frames(3);
        EXPECT_GT(LiveParticlesUnder(*ball), 0);
        // Unlike the pooled copies, these systems are handed to the caller, so the test destroys
        // them itself.
        auto kept = manager->CreateAndGetParticles(name);
        ASSERT_FALSE(kept.empty());
        for (auto& ref : kept) {
            ASSERT_TRUE(ref);
            EXPECT_TRUE(ref->IsPlaying());
            world->Destroy(&ref->GetGameObject());
        }
        // 240 frames are 4 seconds of game time.
        Frames(240);  // the one-shot effects play out: pooled ones rest, the kept ones are gone
        EXPECT_EQ(BusyEffects(), 0);
        EXPECT_EQ(LiveParticlesUnder(*ball), 0);
    }
    EXPECT_EQ(CountLogs("This particle not found"), 0);
}

TEST_F(ParticleManagerTest, MissingNameSpawnsNothingAndLogsOneLine) {
    // Resting pooled copies are children as well, so an unchanged count shows that not even an
    // idle object was made.
    const int before = ChildCount();
    manager->CreateParticles("NoSuchEffect");
    EXPECT_EQ(ChildCount(), before);
    EXPECT_EQ(CountLogs("This particle not found. NoSuchEffect"), 1);
    EXPECT_TRUE(manager->CreateAndGetParticles("NoSuchEffect").empty());
    // The count runs over the whole test, so the second failed request brings it to 2.
    EXPECT_EQ(CountLogs("This particle not found. NoSuchEffect"), 2);
    EXPECT_EQ(ChildCount(), before);
}

TEST_F(ParticleManagerTest, OffsetsAndCameraPullFollowTheTable) {
    // One container covers a plain offset, a half pull towards the camera and a pull of 3.0,
    // beyond the full distance.
    auto container = std::make_shared<ParticleContainer>(
        std::vector<Particle>{{"Local", {"Particles/DefaultPuff"}, Engine::Vec3(0, 2, 0), false, 0.0f},
                              {"Pulled", {"Particles/DefaultPuff"}, Engine::Vec3(0, 1, 0), true, 0.5f},
                              {"Clamped", {"Particles/DefaultPuff"}, Engine::Vec3(0), true, 3.0f}});
    manager->SetParticleContainer(container);
    Engine::GameObject* cam = world->CreateObject("Camera");
    cam->GetTransform().SetPosition(Engine::Vec3(0, 10, -10));
    cam->AddComponent<Engine::Camera>();
    Engine::GameObject* otherBall = world->CreateObject("Ball2");
    otherBall->GetTransform().SetPosition(Engine::Vec3(4, 0, 0));
    auto* m2 = otherBall->AddComponent<ParticleManager>();
    // Set before the first frame; the effects found below show that Start does not replace it with
    // the shipped table.
    m2->SetParticleContainer(container);
    Frames(1);

    auto kept = m2->CreateAndGetParticles("Pulled");  // always the local offset
    ASSERT_EQ(kept.size(), 1u);
    // The table asks for a camera pull here, yet the returned system sits at the bare offset: the
    // pull belongs to CreateParticles.
    EXPECT_EQ(kept[0]->GetTransform().LocalPosition(), Engine::Vec3(0, 1, 0));
    m2->CreateParticles("Local");
    m2->CreateParticles("Pulled");
    m2->CreateParticles("Clamped");
    auto& children = otherBall->GetTransform().Children();
    // Children come in creation order: the kept Pulled at 0, then Local, Pulled and Clamped at 1
    // to 3. The kept one still exists, hence four.
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[1]->LocalPosition(), Engine::Vec3(0, 2, 0));
    // Halfway from the ball at (4, 0, 0) to the camera at (0, 10, -10) is (2, 5, -5); the offset
    // is added after the pull, giving (2, 6, -5).
    const Engine::Vec3 halfway =
        glm::mix(Engine::Vec3(4, 0, 0), Engine::Vec3(0, 10, -10), 0.5f) + Engine::Vec3(0, 1, 0);
    EXPECT_NEAR(glm::distance(children[2]->Position(), halfway), 0.0f, 1e-4f);
    // A pull of 3.0 counts as 1, which ends exactly at the camera. Unclamped it would overshoot to
    // (-8, 30, -30).
    EXPECT_NEAR(glm::distance(children[3]->Position(), Engine::Vec3(0, 10, -10)), 0.0f, 1e-4f);
}

// minLevel and maxLevel are what the hook returns; lo and hi are the bounds expected after zeros
// are replaced and fractions cut off.
struct ScaleCase {
    float minLevel, maxLevel;
    int numberLevel;
    double lo, hi;  // the range the mapping should use
};

TEST_F(ParticleManagerTest, ScaleMapsTheNumberLevelOverTheLevelRange) {
    // In the last row just the zero minimum is replaced: level 30 over [10, 50] is halfway and
    // gives 0.95, whereas over [0, 50] it would give 1.0.
    const std::vector<ScaleCase> cases = {
        {0, 0, 55, 10, 100},  // an unset range maps over [10, 100]
        {0, 0, 10, 10, 100}, {0, 0, 100, 10, 100},
        {1, 60, 30, 1, 60},  {5.9f, 40.7f, 20, 5, 40},  // the integer parts
        {0, 50, 30, 10, 50},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.numberLevel);
        // Captures the case by value, because the static hook outlives this loop step.
        ParticleManager::LevelRange = [c] {
            return std::optional<std::pair<float, float>>({c.minLevel, c.maxLevel});
        };
        const double expected = std::clamp(Formula1::Map(c.numberLevel, c.lo, c.hi, 0.7, 1.2), 0.7, 1.2);
        EXPECT_NEAR(manager->GetMappedParticleScale(c.numberLevel, 0.7f, 1.2f), expected, 1e-6);
    }
    ParticleManager::LevelRange = nullptr;  // no level at all: the same as (0, 0)
    // Level 55 is 45 of 90 steps into [10, 100], so the scale is 0.7 + 0.5 * 0.5 = 0.95.
    EXPECT_NEAR(manager->GetMappedParticleScale(55, 0.7f, 1.2f), 0.95, 1e-6);
    // Levels far outside the range stop at the bounds instead of extrapolating.
    EXPECT_FLOAT_EQ(manager->GetMappedParticleScale(100000, 0.7f, 1.2f), 1.2f);
    EXPECT_FLOAT_EQ(manager->GetMappedParticleScale(-100000, 0.7f, 1.2f), 0.7f);
    // The bounds hold whatever range the caller asks for.
    EXPECT_FLOAT_EQ(manager->GetMappedParticleScale(100, 0.0f, 5.0f), 1.2f);
    // Level 10 maps to 0.0 in the requested range and is raised to 0.7, as level 100 maps to 5.0
    // and is cut to 1.2.
    EXPECT_FLOAT_EQ(manager->GetMappedParticleScale(10, 0.0f, 5.0f), 0.7f);
}

// Unless replaced, the range is the running level's, read at each mapping: a level loaded later,
// or a maximum raised in the random phase, counts at once.
TEST_F(ParticleManagerTest, TheRangeIsTheRunningLevelsOwn) {
    EXPECT_FALSE(ParticleManager::RunningLevelRange().has_value()) << "no level loaded";
    EXPECT_NEAR(manager->GetMappedParticleScale(55, 0.7f, 1.2f), 0.95, 1e-6) << "over [10, 100]";

    // The limits are filled in while the build is open, so they are set by the time it ends.
    world->BeginBuild();
    auto* level = world->CreateObject("Level")->AddComponent<Level>();
    level->minPlayerLevel = 20;
    level->maxPlayerLevel = 40;
    world->EndBuild();
    const auto range = ParticleManager::RunningLevelRange();
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(*range, (std::pair<float, float>(20, 40)));
    // Level 30 is halfway through [20, 40], which gives 0.95. The manager started before this
    // level existed, so the range cannot have been taken at Start.
    EXPECT_NEAR(manager->GetMappedParticleScale(30, 0.7f, 1.2f),
                std::clamp(Formula1::Map(30, 20, 40, 0.7, 1.2), 0.7, 1.2), 1e-6);
    level->maxPlayerLevel = 80;  // the random phase's raise
    // The same level is now 10 of 60 steps in, about 0.783; a cached range would still give 0.95.
    EXPECT_NEAR(manager->GetMappedParticleScale(30, 0.7f, 1.2f),
                std::clamp(Formula1::Map(30, 20, 80, 0.7, 1.2), 0.7, 1.2), 1e-6);
}

// With both limits at 30 the width is zero, so the mapping becomes a step: 29 gets the smallest
// scale, 30 and above the largest.
TEST_F(ParticleManagerTest, EmptyLevelRangeDoesNotDivideByZero) {
    ParticleManager::LevelRange = [] { return std::optional<std::pair<float, float>>({30, 30}); };
    for (int level : {0, 29, 30, 31, 1000}) {
        const float s = manager->GetMappedParticleScale(level, 0.7f, 1.2f);
        EXPECT_TRUE(std::isfinite(s)) << level;
        EXPECT_FLOAT_EQ(s, level >= 30 ? 1.2f : 0.7f) << level;
    }
    // Neither NaN nor 1e30 fits in an int, so no exact scale is asked for, just a finite one.
    ParticleManager::LevelRange = [] {
        return std::optional<std::pair<float, float>>({std::numeric_limits<float>::quiet_NaN(), 1e30f});
    };
    EXPECT_TRUE(std::isfinite(manager->GetMappedParticleScale(5, 0.7f, 1.2f)));
}

// Stands in for the cosmetics component. It is a component so that it can live in the world, and
// the test fires its event by hand.
class FakeCostumes final : public Engine::Component, public ICostumeParticleSource {
public:
    std::string current = "PinkCollectable";
    Engine::Event<const std::string&> changed;
    std::string CurrentCollectableCollectParticle() const override { return current; }
    Engine::Event<const std::string&>& OnChangeCurrentCostumeParticle() override { return changed; }
};

TEST_F(ParticleManagerTest, CostumeChangeChangesTheCollectEffect) {
    auto* costumes = world->CreateObject("Cosmetics")->AddComponent<FakeCostumes>();
    // Added after the costume source, so the source is there when this manager starts; the one
    // from SetUp started without any.
    auto* m2 = world->CreateObject("Ball2")->AddComponent<ParticleManager>();
    Frames(1);
    EXPECT_EQ(m2->CollectableCollectParticle(), "PinkCollectable");
    costumes->current = "GoldCollectable";
    costumes->changed.Invoke(costumes->current);
    EXPECT_EQ(m2->CollectableCollectParticle(), "GoldCollectable");
    m2->SetEnabled(false);  // unsubscribed when disabled
    costumes->changed.Invoke(std::string("GreenCollectable"));
    EXPECT_EQ(m2->CollectableCollectParticle(), "GoldCollectable");
}

// Follows an effect that is a child of a pickup: it must leave its parent before the pickup is
// destroyed, or it would go with it.
TEST_F(ParticleManagerTest, DetachedEffectOutlivesItsOwnerThenIsDestroyed) {
    Engine::GameObject* pickup = world->CreateObject("Collectable");
    pickup->GetTransform().SetPosition(Engine::Vec3(1, 0, 5));
    Engine::GameObject* fx = Engine::Instantiate("Particles/CollectSparkBlue", &pickup->GetTransform());
    ASSERT_NE(fx, nullptr);
    auto* ps = fx->GetComponent<Engine::ParticleSystem>();
    // Stops the system first, so the particles seen later come from PlayDetached.
    ps->Stop(true, true);
    Engine::Ref<Engine::GameObject> fxRef(fx);
    ASSERT_EQ(fx->GetTransform().ChildCount(), 1);
    // Refs turn false once their object is destroyed, so they can be tested where a raw pointer
    // could not. The child is watched too, to show the whole effect goes.
    Engine::Ref<Engine::GameObject> childRef(&fx->GetTransform().GetChild(0)->GetGameObject());
    EffectLifetime::PlayDetached(*ps);
    world->Destroy(pickup);
    Frames(2);
    ASSERT_TRUE(fxRef);  // the owner is gone, the burst plays on
    EXPECT_GT(ps->ParticleCount(), 0);
    // The effect keeps its world position after losing its parent.
    EXPECT_EQ(fx->GetTransform().Position(), Engine::Vec3(1, 0, 5));
    // Longest particle: 0.7 s (ring 0.45 s); the whole effect is gone well within a second more.
    Frames(60);
    EXPECT_FALSE(fxRef);
    EXPECT_FALSE(childRef);
}

// The group has no particle system of its own, so its end has to be judged from the system on its
// child.
TEST_F(ParticleManagerTest, EffectWithoutRootSystemIsWatchedAndDestroyed) {
    Engine::GameObject* group = world->CreateObject("Group");
    Engine::GameObject* inner = world->CreateObject("Inner", &group->GetTransform());
    auto* ps = inner->AddComponent<Engine::ParticleSystem>();
    ps->main.looping = true;
    ps->main.duration = 0.2f;
    ps->main.startLifetime = 0.3f;
    Engine::Ref<Engine::GameObject> ref(group);
    EffectLifetime::DestroyWhenFinished(*group);
    // Looping is switched off at once, since a looping effect would never finish.
    EXPECT_FALSE(ps->main.looping);
    // Emission for 0.2 s plus a life of 0.3 s can last 0.5 s, or 30 frames. After 20 frames the
    // group must still exist; after 50 it must be gone.
    Frames(20);
    EXPECT_TRUE(ref);
    Frames(30);
    EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace Game
