/*
 * These tests step particle systems in fixed frames and compare counts, ages and positions with
 * values worked out from the settings. The fixture's Make sets quiet defaults and a fixed seed,
 * lets the test change them, and only then lets the system wake. Most tests advance the whole
 * World; the comparison of steps with and without looks calls Step itself so that the two systems
 * can be driven differently. The later tests deal with the bound on living particles, rewinding,
 * and the passing on of a destroyed system's storage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/ParticleSystemUpdater.h"
#include "engine/core/World.h"
#include "engine/time/Time.h"

using namespace Engine;

namespace {

constexpr float FrameStep = 1.0f / 60.0f;

class ParticleSystemTest : public ::testing::Test {
protected:
    World world;

    // Built inside a build bracket so the settings are in place before the system wakes and plays.
    ParticleSystem* Make(const std::function<void(ParticleSystem&)>& configure, Transform* parent = nullptr) {
        world.BeginBuild();
        GameObject* go = world.CreateObject("Effect", parent);
        auto* ps = go->AddComponent<ParticleSystem>();
        // Systems made here share this seed, so two with equal settings draw the same random
        // values and can be compared particle by particle.
        ps->SetRandomSeed(1234);
        // With these defaults nothing is emitted by rate, particles stay where they were born, and
        // they live longer than the tests that keep this lifetime. A test therefore sees only what
        // it asks for.
        ps->main.startLifetime = 100.0f;
        ps->main.startSpeed = 0.0f;
        ps->emission.rateOverTime = 0.0f;
        // Runs after the defaults, so the test can replace any of them.
        configure(*ps);
        world.EndBuild();
        return ps;
    }
};

TEST_F(ParticleSystemTest, RateOverTimeEmitsAboutRateTimesSeconds) {
    struct Case {
        float rate, seconds;
    };
    // Expected counts are 10 * 1 = 10, 25 * 2 = 50 and 3 * 0.5 = 1.5, which the cast below cuts to
    // 1. The tolerance of one particle covers that fraction.
    for (const Case c : {Case{10.0f, 1.0f}, Case{25.0f, 2.0f}, Case{3.0f, 0.5f}}) {
        SCOPED_TRACE(c.rate);
        ParticleSystem* ps = Make([&](ParticleSystem& s) {
            s.main.duration = c.seconds;
            s.main.looping = false;
            s.emission.rateOverTime = c.rate;
        });
        // The extra 30 frames go half a second past the duration, so emission that failed to stop
        // would raise the count.
        world.RunFrames(static_cast<int>(c.seconds * 60.0f) + 30, FrameStep);
        const int expected = static_cast<int>(c.rate * c.seconds);
        EXPECT_NEAR(ps->ParticleCount(), expected, 1);
        EXPECT_FALSE(ps->IsEmitting());
    }
}

TEST_F(ParticleSystemTest, BurstsEmitExactCountsAtTheirTimes) {
    ParticleSystem* ps = Make([](ParticleSystem& s) {
        s.main.duration = 2.0f;
        s.main.looping = false;
        // The last burst gives its time, count, cycles and interval: 3 particles at 1.0, 1.25 and
        // 1.5 s. The totals to expect are 7, then 7 + 5 = 12, then 12 + 9 = 21.
        s.emission.bursts = {{0.0f, 7}, {0.5f, 5}, {1.0f, 3, 3, 0.25f}};
    });
    world.Frame(FrameStep);
    EXPECT_EQ(ps->ParticleCount(), 7);
    world.RunFrames(30, FrameStep);  // past 0.5 s
    EXPECT_EQ(ps->ParticleCount(), 12);
    world.RunFrames(90, FrameStep);  // past 1.5 s: three cycles of 3
    EXPECT_EQ(ps->ParticleCount(), 21);
    world.RunFrames(60, FrameStep);
    EXPECT_EQ(ps->ParticleCount(), 21) << "a one-shot system emits no more";
}

TEST_F(ParticleSystemTest, FixedSeedGivesTheSameParticles) {
    auto config = [](ParticleSystem& s) {
        s.main.startLifetime = MinMaxFloat::Between(0.5f, 2.0f);
        s.main.startSpeed = MinMaxFloat::Between(1.0f, 4.0f);
        s.main.startSize = MinMaxFloat::Between(0.1f, 0.3f);
        s.shape.shape = ParticleShapeType::Sphere;
        s.emission.rateOverTime = 40.0f;
    };
    ParticleSystem* a = Make(config);
    ParticleSystem* b = Make(config);
    world.RunFrames(90, FrameStep);
    // This has to hold before the loop, which indexes both lists by the count of the first.
    ASSERT_EQ(a->ParticleCount(), b->ParticleCount());
    ASSERT_GT(a->ParticleCount(), 20);
    // Positions and lifetimes are compared exactly, without a tolerance: equal seeds and equal
    // steps must give identical numbers.
    for (int i = 0; i < a->ParticleCount(); ++i) {
        EXPECT_EQ(a->Particles()[static_cast<size_t>(i)].position,
                  b->Particles()[static_cast<size_t>(i)].position);
        EXPECT_EQ(a->Particles()[static_cast<size_t>(i)].lifetime,
                  b->Particles()[static_cast<size_t>(i)].lifetime);
    }
    // Random lifetimes really are random between the bounds, and some particles have died.
    float lo = 10, hi = 0;
    // The starting values 10 and 0 lie outside the range 0.5 to 2, so the first particle replaces
    // both.
    for (const Particle& p : a->Particles()) lo = std::min(lo, p.lifetime), hi = std::max(hi, p.lifetime);
    EXPECT_GE(lo, 0.5f);
    EXPECT_LE(hi, 2.0f);
    EXPECT_GT(hi - lo, 0.5f);
    // 1.5 s at 40 per second gives birth to about 60. Lifetimes can be as short as 0.5 s, so fewer
    // must be left.
    EXPECT_LT(a->ParticleCount(), 60);
}

// Systems that pick their own seed differ from one another, and a new World replays the same
// choices: a second game in one process must scatter its effects like the first.
TEST(ParticleAutoSeed, DiffersBetweenSystemsAndRepeatsInEveryWorld) {
    // Each call builds its own World and sets no seed, so the values read back are the ones the
    // systems chose for themselves.
    auto seeds = [] {
        World w;
        std::vector<uint32_t> out;
        for (int i = 0; i < 3; ++i) {
            w.BeginBuild();
            auto* ps = w.CreateObject("Effect")->AddComponent<ParticleSystem>();
            w.EndBuild();
            out.push_back(ps->randomSeed);
        }
        return out;
    };
    const std::vector<uint32_t> first = seeds();
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    // The second call runs in the same process. Equal lists mean that the choice starts over with
    // each World instead of carrying on from the last one.
    EXPECT_EQ(seeds(), first);
}

TEST_F(ParticleSystemTest, LifetimeKillsAndOverLifetimeModulesApply) {
    ParticleSystem* ps = Make([](ParticleSystem& s) {
        s.main.startLifetime = 0.5f;
        s.main.startSize = 2.0f;
        s.main.looping = false;
        s.main.duration = 0.1f;
        s.emission.bursts = {{0.0f, 5}};
        s.sizeOverLifetime.enabled = true;
        // The curve is a factor on the start size over normalized age: at age 0.5 the size is 2 *
        // 0.5 = 1.
        s.sizeOverLifetime.size = Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
        s.colorOverLifetime.enabled = true;
        // The colour has one key and stays white; the alpha keys go from 1 at birth to 0 at death.
        s.colorOverLifetime.color = Gradient({{Vec3(1.0f), 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    });
    world.RunFrames(15, FrameStep);  // 0.25 s: half way
    ASSERT_EQ(ps->ParticleCount(), 5);
    const Particle& p = ps->Particles().front();
    // One frame is 1/30 of this 0.5 s life, so the tolerance allows for a frame's difference in
    // when ageing starts. Size and alpha are then compared with the particle's own age, which
    // permits a tighter check.
    EXPECT_NEAR(p.NormalizedAge(), 0.5f, 0.05f);
    EXPECT_NEAR(p.size, 2.0f * (1.0f - p.NormalizedAge()), 1e-4f);
    EXPECT_NEAR(p.color.w, 1.0f - p.NormalizedAge(), 1e-4f);
    world.RunFrames(9, FrameStep);  // 0.4 s
    EXPECT_EQ(ps->ParticleCount(), 5);
    world.RunFrames(9, FrameStep);  // 0.55 s
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_TRUE(ps->IsStopped());
}

TEST_F(ParticleSystemTest, LoopingStaysAliveOneShotEnds) {
    // Returns the function that Make expects, so the two systems differ only in looping.
    auto config = [](bool looping) {
        return [looping](ParticleSystem& s) {
            s.main.looping = looping;
            s.main.duration = 1.0f;
            s.main.startLifetime = 0.5f;
            s.emission.rateOverTime = 20.0f;
        };
    };
    ParticleSystem* loop = Make(config(true));
    ParticleSystem* once = Make(config(false));
    // The one-shot system stops emitting at 1.0 s, but particles born just before that live until
    // about 1.5 s. At 1.2 s it is therefore alive and playing without emitting.
    world.RunFrames(72, FrameStep);  // 1.2 s
    EXPECT_TRUE(loop->IsAlive());
    EXPECT_TRUE(once->IsAlive()) << "its last particles still live";
    EXPECT_FALSE(once->IsEmitting());
    EXPECT_TRUE(once->IsPlaying());
    world.RunFrames(30, FrameStep);  // 1.7 s
    EXPECT_FALSE(once->IsAlive());
    EXPECT_FALSE(once->IsPlaying());
    world.RunFrames(600, FrameStep);
    EXPECT_TRUE(loop->IsAlive());
    EXPECT_TRUE(loop->IsEmitting());
    EXPECT_NEAR(loop->ParticleCount(), 10, 2) << "rate x lifetime in the steady state";

    // False as the second argument leaves living particles to finish. The 40 frames below last
    // 0.67 s, longer than their 0.5 s life.
    loop->Stop(true, false);
    EXPECT_TRUE(loop->IsAlive()) << "stopped, particles still playing out";
    world.RunFrames(40, FrameStep);
    EXPECT_FALSE(loop->IsAlive());
}

TEST_F(ParticleSystemTest, StopActionDestroyFreesTheObject) {
    ParticleSystem* ps = Make([](ParticleSystem& s) {
        s.main.looping = false;
        s.main.duration = 0.2f;
        s.main.startLifetime = 0.5f;
        s.main.stopAction = ParticleStopAction::Destroy;
        s.emission.bursts = {{0.0f, 3}};
    });
    // These references turn false when their target is destroyed, so the end can be seen without
    // touching the raw pointer, which is invalid by then.
    Ref<GameObject> object(&ps->GetGameObject());
    Ref<ParticleSystem> system(ps);
    // 0.33 s is past the 0.2 s duration, but the burst lives for 0.5 s and the stop action has to
    // wait for it.
    world.RunFrames(20, FrameStep);
    EXPECT_TRUE(object) << "still playing";
    world.RunFrames(20, FrameStep);  // 0.67 s: done
    EXPECT_FALSE(object);
    EXPECT_FALSE(system);
    world.RunFrames(3, FrameStep);
    // Destroying the object must also take the system out of the updater's list.
    EXPECT_EQ(world.System<ParticleSystemUpdater>().RegisteredCount(), 0u);
}

TEST_F(ParticleSystemTest, StopActionsDisableAndCallback) {
    ParticleSystem* off = Make([](ParticleSystem& s) {
        s.main.looping = false;
        s.main.duration = 0.1f;
        s.main.startLifetime = 0.1f;
        s.main.stopAction = ParticleStopAction::Disable;
        s.emission.bursts = {{0.0f, 1}};
    });
    ParticleSystem* cb = Make([](ParticleSystem& s) {
        s.main.looping = false;
        s.main.duration = 0.1f;
        s.main.startLifetime = 0.1f;
        s.main.stopAction = ParticleStopAction::Callback;
        s.emission.bursts = {{0.0f, 1}};
    });
    int stopped = 0;
    cb->OnStopped.Connect([&](ParticleSystem& s) {
        EXPECT_EQ(&s, cb);
        ++stopped;
    });
    world.RunFrames(30, FrameStep);
    EXPECT_FALSE(off->GetGameObject().ActiveSelf());
    EXPECT_EQ(stopped, 1);
    // The system is still there and still stopped, so a callback sent on each idle frame would
    // raise the count.
    world.RunFrames(30, FrameStep);
    EXPECT_EQ(stopped, 1) << "once per play";
    // Re-activating a play-on-awake effect plays it afresh (how pooled effects come back).
    off->GetGameObject().SetActive(true);
    // Activation alone starts the play, before any frame; the burst comes with the next frame.
    EXPECT_TRUE(off->IsPlaying());
    world.Frame(FrameStep);
    EXPECT_EQ(off->ParticleCount(), 1);
}

TEST_F(ParticleSystemTest, WorldAndLocalSimulationWhenTheParentMoves) {
    GameObject* ball = world.CreateObject("Ball");
    auto config = [](ParticleSimulationSpace space) {
        return [space](ParticleSystem& s) {
            s.main.simulationSpace = space;
            // Without a shape the particle is born at the system's origin, and its start speed is
            // 0, so only the movement of the parent can separate the two cases.
            s.shape.enabled = false;
            s.emission.bursts = {{0.0f, 1}};
        };
    };
    ParticleSystem* local = Make(config(ParticleSimulationSpace::Local), &ball->GetTransform());
    ParticleSystem* worldSpace = Make(config(ParticleSimulationSpace::World), &ball->GetTransform());
    // Moved before the first frame, so both particles are born here and not at the origin.
    ball->GetTransform().SetPosition({0, 0, 5});
    world.Frame(FrameStep);  // emitted at z = 5
    ASSERT_EQ(local->ParticleCount(), 1);
    ASSERT_EQ(worldSpace->ParticleCount(), 1);
    ball->GetTransform().SetPosition({0, 0, 25});
    world.Frame(FrameStep);
    EXPECT_NEAR(local->ParticleWorldPosition(local->Particles()[0]).z, 25.0f, 1e-4f) << "carried along";
    EXPECT_NEAR(worldSpace->ParticleWorldPosition(worldSpace->Particles()[0]).z, 5.0f, 1e-4f)
        << "left behind";
}

TEST_F(ParticleSystemTest, ShapesAndGravity) {
    struct Case {
        ParticleShapeType shape;
        std::function<bool(const Particle&)> ok;
    };
    const std::vector<Case> cases = {
        {ParticleShapeType::Sphere,
         [](const Particle& p) { return glm::length(p.position) <= 2.0f + 1e-4f; }},
        {ParticleShapeType::Hemisphere,
         [](const Particle& p) { return p.position.z >= 0.0f && glm::length(p.position) <= 2.0f + 1e-4f; }},
        {ParticleShapeType::Cone,
         [](const Particle& p) {
             // Starts on the base disc and flies forward within the cone's half-angle.
             const float angle = std::acos(glm::normalize(p.velocity).z) * Rad2Deg;
             // The z part of the unit velocity is the cosine of the angle to the forward axis. The
             // small margins allow for float rounding.
             return std::fabs(p.position.z) < 1e-5f && glm::length(Vec2(p.position)) <= 2.0f + 1e-4f &&
                    angle <= 30.0f + 1e-3f;
         }},
        {ParticleShapeType::Box,
         [](const Particle& p) {
             // The box is centred on the system, so the limits are half of its size: 3 / 2 = 1.5
             // and 1 / 2 = 0.5.
             return std::fabs(p.position.x) <= 1.5f && std::fabs(p.position.y) <= 0.5f;
         }},
    };
    for (const auto& c : cases) {
        ParticleSystem* ps = Make([&](ParticleSystem& s) {
            s.shape.shape = c.shape;
            s.shape.radius = 2.0f;
            s.shape.angle = 30.0f;
            s.shape.boxSize = {3.0f, 1.0f, 1.0f};
            s.main.startSpeed = 1.0f;
            // Only the Emit call below adds particles. No frame runs before the check, so
            // positions and velocities are those at birth.
            s.main.playOnAwake = false;
        });
        ps->Emit(200);
        ASSERT_EQ(ps->ParticleCount(), 200);
        for (const Particle& p : ps->Particles()) ASSERT_TRUE(c.ok(p)) << static_cast<int>(c.shape);
    }

    ParticleSystem* falling = Make([](ParticleSystem& s) {
        s.shape.enabled = false;
        s.main.gravityModifier = 2.0f;
        // The burst asks for 10, and the cap leaves 4.
        s.main.maxParticles = 4;
        s.emission.bursts = {{0.0f, 10}};
    });
    // The first frame gives birth to the particles and the other 60 accelerate them for one
    // second: 9.81 * 2 = 19.62. A frame more or less would change that by about 0.33, far more
    // than the tolerance.
    world.RunFrames(61, FrameStep);
    EXPECT_EQ(falling->ParticleCount(), 4) << "capped at maxParticles";
    EXPECT_NEAR(falling->Particles()[0].velocity.y, -9.81f * 2.0f, 0.05f);
}

TEST_F(ParticleSystemTest, DetachedEffectOutlivesItsParent) {
    GameObject* ball = world.CreateObject("Ball");
    ParticleSystem* trail = Make(
        [](ParticleSystem& s) {
            s.main.looping = false;
            s.main.duration = 0.5f;
            s.main.startLifetime = 0.5f;
            s.main.stopAction = ParticleStopAction::Destroy;
            s.emission.rateOverTime = 30.0f;
        },
        &ball->GetTransform());
    Ref<ParticleSystem> ref(trail);
    world.RunFrames(10, FrameStep);
    // Must come before the ball is destroyed, because a child still attached would go with it.
    trail->GetTransform().SetParent(nullptr, true);
    world.Destroy(ball);
    world.RunFrames(2, FrameStep);
    // Asserted, since the raw pointer is used on the next line.
    ASSERT_TRUE(ref);
    EXPECT_TRUE(trail->IsEmitting());
    // 92 frames in all are about 1.5 s, past the 0.5 s of emission and the 0.5 s that the last
    // particles live.
    world.RunFrames(80, FrameStep);
    EXPECT_FALSE(ref) << "finished on its own and removed itself";
}

TEST_F(ParticleSystemTest, ChildrenPlayStopAndDelayTheParentsFinish) {
    ParticleSystem* parent = Make([](ParticleSystem& s) {
        // Neither system starts by itself, so the child can only be playing because the parent's
        // Play reached it.
        s.main.playOnAwake = false;
        s.main.looping = false;
        s.main.duration = 0.1f;
        s.main.startLifetime = 0.1f;
        s.main.stopAction = ParticleStopAction::Destroy;
        s.emission.bursts = {{0.0f, 1}};
    });
    ParticleSystem* child = Make(
        [](ParticleSystem& s) {
            s.main.playOnAwake = false;
            s.main.looping = false;
            s.main.duration = 0.1f;
            s.main.startLifetime = 1.0f;
            s.emission.bursts = {{0.0f, 2}};
        },
        &parent->GetTransform());
    Ref<GameObject> root(&parent->GetGameObject());
    EXPECT_FALSE(parent->IsAlive());
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    // After 0.5 s the parent's own particle is long dead, while the child's live for 1 s.
    world.RunFrames(30, FrameStep);
    EXPECT_EQ(parent->ParticleCount(), 0);
    // True includes the children in the answer; false asks about this system alone.
    EXPECT_TRUE(parent->IsAlive(true));
    EXPECT_FALSE(parent->IsAlive(false));
    EXPECT_TRUE(root) << "waits for the child's particles";
    // The second argument clears living particles, here in the child as well. Nothing is left to
    // wait for, so the next frame carries out the destroy action.
    parent->Stop(true, true);
    EXPECT_EQ(child->ParticleCount(), 0);
    world.Frame(FrameStep);
    EXPECT_FALSE(root);
}

TEST_F(ParticleSystemTest, StartDelayPauseAndUnscaledTime) {
    ParticleSystem* ps = Make([](ParticleSystem& s) {
        s.main.startDelay = 0.5f;
        s.main.useUnscaledTime = true;
        s.emission.bursts = {{0.0f, 4}};
    });
    world.RunFrames(20, FrameStep);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_TRUE(ps->IsAlive()) << "waiting out its delay";
    Time::SetTimeScale(0.0f);
    // 20 + 15 frames are 0.58 s of unscaled time, past the 0.5 s delay. Scaled time would have
    // stopped at 0.33 s with nothing emitted.
    world.RunFrames(15, FrameStep);
    // The scale is static and not part of the fixture, so it must be restored for this test's
    // remaining frames and for the tests that follow.
    Time::SetTimeScale(1.0f);
    EXPECT_EQ(ps->ParticleCount(), 4) << "unscaled time ran through the pause";
    ps->Pause();
    const float age = ps->Particles()[0].age;
    world.RunFrames(10, FrameStep);
    EXPECT_EQ(ps->Particles()[0].age, age);
    EXPECT_FALSE(ps->IsPlaying());
    // Play after Pause carries on. A restart would have thrown the particle away and its age would
    // begin again from zero.
    ps->Play();
    world.Frame(FrameStep);
    EXPECT_GT(ps->Particles()[0].age, age);
}

}  // namespace

namespace {

// Settings as the particle table writes them, with what is alive at once bounded by the peak.
struct PeakCase {
    const char* name;
    bool looping;
    float duration;
    MinMaxFloat lifetime;
    float rate;
    std::vector<ParticleBurst> bursts;
    // 1000 is more than any of the uncapped cases reaches; the one case with a smaller number
    // tests the cap itself.
    int maxParticles;
};

}  // namespace

TEST_F(ParticleSystemTest, PeakParticleCountBoundsWhatIsAliveAtOnce) {
    // As an example, "looping bursts outliving the cycle" emits 6 every 0.2 s with a life of 0.7
    // s. Bursts from 0, 0.2, 0.4 and 0.6 s overlap, so the bound has to allow for 24, not 6.
    const std::vector<PeakCase> cases = {
        {"one burst", false, 0.3f, MinMaxFloat::Between(0.3f, 0.55f), 0.0f, {{0.0f, 10}}, 1000},
        {"two bursts", false, 1.2f, MinMaxFloat::Between(1.8f, 2.8f), 0.0f, {{0.0f, 60}, {0.35f, 40}}, 1000},
        {"repeated burst", false, 1.0f, 0.9f, 0.0f, {{0.0f, 5, 4, 0.2f}}, 1000},
        {"looping rate", true, 1.0f, MinMaxFloat::Between(0.25f, 0.45f), 40.0f, {}, 1000},
        {"looping rate, long life", true, 0.5f, 2.0f, 30.0f, {}, 1000},
        {"looping bursts outliving the cycle", true, 0.2f, 0.7f, 0.0f, {{0.0f, 6}}, 1000},
        {"rate and burst", false, 0.5f, MinMaxFloat::Between(0.5f, 0.8f), 20.0f, {{0.0f, 3}}, 1000},
        {"capped", true, 1.0f, 5.0f, 100.0f, {{0.0f, 50}}, 25},
    };
    for (const PeakCase& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleSystem* ps = Make([&](ParticleSystem& s) {
            s.main.looping = c.looping;
            s.main.duration = c.duration;
            s.main.startLifetime = c.lifetime;
            s.main.maxParticles = c.maxParticles;
            s.emission.rateOverTime = c.rate;
            s.emission.bursts = c.bursts;
        });
        // Asked before the first frame, so the answer comes from the settings and not from what
        // has been emitted.
        const int peak = ps->PeakParticleCount();
        EXPECT_LE(peak, c.maxParticles);
        int most = 0;
        // 6 s is longer than any one-shot case lasts; the longest ends by 1.2 + 2.8 = 4 s.
        for (int frame = 0; frame < 6 * 60; ++frame) {
            world.Frame(FrameStep);
            most = std::max(most, ps->ParticleCount());
        }
        // Without this, a system that emitted nothing would satisfy the bound.
        EXPECT_GT(most, 0);
        EXPECT_LE(most, peak) << "the reserved room would have to grow";
        // Only the capped case gets here. Its rate alone would sustain 100 * 5 = 500 particles, so
        // the bound must be exactly the cap.
        if (c.maxParticles < 1000) {
            EXPECT_EQ(peak, c.maxParticles);
        }
        world.Destroy(&ps->GetGameObject());
        world.Frame(FrameStep);
    }
}

// The particles of a system for a number of frames, position and size of each.
std::vector<Vec4> Film(World& world, ParticleSystem& ps, int frames) {
    std::vector<Vec4> shots;
    for (int i = 0; i < frames; ++i) {
        world.Frame(FrameStep);
        // Position goes into x, y and z and size into w. Frames are not marked off, so two films
        // match only if the same values come in the same order.
        for (const Particle& p : ps.Particles()) shots.emplace_back(p.position, p.size);
    }
    return shots;
}

TEST(ParticleRewind, ARewoundSystemPlaysAsANewOneMadeInItsPlace) {
    // Sets no seed: each system takes the one its World chooses, which is what the comparison
    // depends on.
    auto configure = [](ParticleSystem& s) {
        s.main.looping = false;
        s.main.duration = 0.3f;
        s.main.startLifetime = MinMaxFloat::Between(0.2f, 0.5f);
        s.main.startSpeed = MinMaxFloat::Between(1.0f, 3.0f);
        s.main.startSize = MinMaxFloat::Between(0.1f, 0.4f);
        s.emission.rateOverTime = 30.0f;
        s.emission.bursts = {{0.0f, 12}};
        s.shape.shape = ParticleShapeType::Sphere;
    };
    auto make = [&](World& world) {
        world.BeginBuild();
        GameObject* go = world.CreateObject("Effect");
        auto* ps = go->AddComponent<ParticleSystem>();
        configure(*ps);
        world.EndBuild();
        return ps;
    };
    // A new system where a played-out one was destroyed...
    std::vector<Vec4> fresh;
    {
        World world;
        ParticleSystem* first = make(world);
        world.RunFrames(20, FrameStep);  // halfway through
        world.Destroy(&first->GetGameObject());
        ParticleSystem* second = make(world);
        // 50 frames are 0.83 s, enough for the whole play: 0.3 s of emission plus a life of at
        // most 0.5 s.
        fresh = Film(world, *second, 50);
    }
    // ...and the first one rewound, halfway through its play, instead.
    World world;
    ParticleSystem* first = make(world);
    world.RunFrames(20, FrameStep);
    ASSERT_GT(first->ParticleCount(), 0);
    // The new system above was the second in its World and had a different seed from the first. To
    // match it, rewinding must also move on to the next seed and not replay the old one.
    first->Rewind();
    EXPECT_EQ(first->ParticleCount(), 0);
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_EQ(first->Time(), 0.0f);
    const std::vector<Vec4> rewound = Film(world, *first, 50);
    // Two empty films would be equal too, so this makes sure there is something to compare.
    ASSERT_FALSE(fresh.empty());
    EXPECT_EQ(rewound, fresh);

    // A disabled system is left as it is.
    first->SetEnabled(false);
    first->Rewind();
    EXPECT_FALSE(first->IsPlaying());
}

namespace {

// Two systems with the same settings and seed, one stepped with looks and one without: all the
// game can see of them (counts, ages, clock, being alive, finishing) stays the same frame for frame,
// while the one without looks leaves its particles as they were born.
TEST_F(ParticleSystemTest, SteppingWithoutLooksKeepsWhatTheGameObserves) {
    struct Case {
        const char* name;
        std::function<void(ParticleSystem&)> configure;
    };
    const Case cases[] = {
        {"bursts and random lives",
         [](ParticleSystem& s) {
             s.main.looping = false;
             s.main.duration = 0.6f;
             s.main.startLifetime = MinMaxFloat::Between(0.1f, 0.9f);
             s.main.startSpeed = MinMaxFloat::Between(1.0f, 4.0f);
             s.main.gravityModifier = 1.0f;
             // The second burst repeats, giving 6 at 0.3 s and 6 at 0.4 s, so births fall among
             // particles that are already dying.
             s.emission.bursts = {{0.0f, 12}, {0.3f, 6, 2, 0.1f}};
         }},
        {"rate with every look module",
         [](ParticleSystem& s) {
             s.main.looping = false;
             s.main.duration = 0.5f;
             s.main.startLifetime = MinMaxFloat::Between(0.2f, 0.7f);
             s.main.startSpeed = 3.0f;
             s.main.startDelay = 0.1f;
             s.emission.rateOverTime = 40.0f;
             s.shape.shape = ParticleShapeType::Sphere;
             s.sizeOverLifetime.enabled = true;
             s.sizeOverLifetime.size = Curve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
             s.colorOverLifetime.enabled = true;
             s.colorOverLifetime.color = Gradient({{Vec3(1.0f), 0.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
             s.rotationOverLifetime.enabled = true;
             s.rotationOverLifetime.angularVelocity = MinMaxFloat::Between(-90.0f, 90.0f);
             s.velocityDamping.enabled = true;
             s.velocityDamping.drag = 0.5f;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto configure = [&](ParticleSystem& s) {
            c.configure(s);
            // The callback makes finishing countable, so the loop can check that both systems stop
            // in the same frame.
            s.main.stopAction = ParticleStopAction::Callback;
        };
        ParticleSystem* shown = Make(configure);
        ParticleSystem* unseen = Make(configure);
        int shownStops = 0, unseenStops = 0;
        shown->OnStopped.Connect([&](ParticleSystem&) { ++shownStops; });
        unseen->OnStopped.Connect([&](ParticleSystem&) { ++unseenStops; });
        bool movedApart = false;
        int frames = 0;
        // Runs while either system is alive, so one finishing early is caught by the checks
        // inside. The limit of 200 frames, 3.3 s, is well beyond the longest possible play of 0.6
        // + 0.9 = 1.5 s.
        for (; frames < 200 && (shown->IsAlive() || unseen->IsAlive()); ++frames) {
            // Both systems are stepped by hand because a World frame would not allow a different
            // second argument for each.
            shown->Step(FrameStep, true);
            unseen->Step(FrameStep, false);
            // Checked first, because the loop below uses the same index in both lists.
            ASSERT_EQ(shown->ParticleCount(), unseen->ParticleCount()) << "frame " << frames;
            ASSERT_EQ(shown->IsAlive(), unseen->IsAlive());
            ASSERT_EQ(shown->IsEmitting(), unseen->IsEmitting());
            ASSERT_EQ(shown->Time(), unseen->Time());
            ASSERT_EQ(shownStops, unseenStops);
            for (size_t i = 0; i < shown->Particles().size(); ++i) {
                const Particle& a = shown->Particles()[i];
                const Particle& b = unseen->Particles()[i];
                ASSERT_EQ(a.age, b.age);
                ASSERT_EQ(a.lifetime, b.lifetime);
                // The start size is drawn at birth and stays comparable, while the current size is
                // changed by the size module only where looks are stepped.
                ASSERT_EQ(a.startSize, b.startSize);
                if (a.position != b.position) movedApart = true;
            }
        }
        EXPECT_LT(frames, 200) << "both finish";
        EXPECT_EQ(shownStops, 1);
        EXPECT_EQ(unseenStops, 1);
        EXPECT_TRUE(movedApart) << "the shown one moves its particles, the other does not";
    }
}

// The particle list of a system that is gone serves the next system that plays with room for as
// many: a burst made and played after another was destroyed takes over its storage.
TEST_F(ParticleSystemTest, AGoneSystemsListServesTheNextOneToPlay) {
    auto configure = [](ParticleSystem& s) {
        s.main.looping = false;
        s.main.duration = 1.0f;
        s.main.maxParticles = 437;  // a size no other list kept is likely to have
        // Asks for more than the cap, so the list is filled to its full 437 entries and would have
        // to move if less room had been reserved.
        s.emission.bursts = {{0.0f, 1000}};
    };
    ParticleSystem* first = Make(configure);
    ASSERT_EQ(first->PeakParticleCount(), 437);
    world.Frame(FrameStep);
    ASSERT_EQ(first->ParticleCount(), 437);
    // Kept only to compare addresses later; it is never read through, as its system is about to be
    // destroyed.
    const Particle* storage = first->Particles().data();
    world.Destroy(&first->GetGameObject());
    // Lets the destruction finish, so the first system has given up its list before the second one
    // plays.
    world.Frame(FrameStep);

    ParticleSystem* second = Make(configure);
    ASSERT_TRUE(second->IsPlaying());
    EXPECT_EQ(second->ParticleCount(), 0) << "it starts empty";
    world.Frame(FrameStep);
    EXPECT_EQ(second->ParticleCount(), 437);
    // The same address after filling all 437 entries shows both that the old storage was taken
    // over and that it did not have to grow.
    EXPECT_EQ(second->Particles().data(), storage);
}

}  // namespace
