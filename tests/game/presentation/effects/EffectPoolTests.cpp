#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EffectsFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/render/Camera.h"
#include "game/presentation/effects/EffectLifetime.h"
#include "game/presentation/effects/ParticleDrawSystem.h"
#include "game/presentation/effects/ParticleManager.h"
#include "game/presentation/effects/ParticleTable.h"

namespace Game {
namespace {

using Testing::EffectsFixture;

// What a frame shows of the effects: every sprite in draw order, with its pose, size, colour and
// look (the shared mesh and material, which outlive the worlds compared).
struct Shot {
    Engine::Vec3 position;
    Engine::Quat rotation;
    Engine::Vec3 scale;
    Engine::Color color;
    const Engine::Mesh* mesh;
    const Engine::Material* material;
    bool operator==(const Shot&) const = default;
};
using Picture = std::vector<Shot>;

Picture Take(const std::vector<ParticleSprite>& sprites) {
    Picture p;
    for (const ParticleSprite& s : sprites)
        p.push_back({s.position, s.rotation, s.scale, s.color, s.mesh->get(), s.material->get()});
    return p;
}

bool SamePicture(const Picture& a, const Picture& b, std::string* why) {
    if (a.size() != b.size()) {
        *why = std::to_string(a.size()) + " sprites against " + std::to_string(b.size());
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) {
            *why = "sprite " + std::to_string(i) + " differs";
            return false;
        }
    return true;
}

// A moving ball with its effects, as the game has it, and the names the pool makes ahead.
class EffectPoolTest : public EffectsFixture {
protected:
    void SetUp() override {
        EffectsFixture::SetUp();
        ParticleTable::Shipped();
        container = std::make_shared<ParticleContainer>(std::vector<Particle>{
            {"BlueCollectable", {"Particles/CollectSparkBlue"}, Engine::Vec3(0, 0.4f, 0), false, 0.0f},
            {"EatParticle", {"Particles/EatBurst"}, Engine::Vec3(0, 0.5f, 0.6f), false, 0.0f},
            {"Puff", {"Particles/DefaultPuff"}, Engine::Vec3(0, 1, 0), false, 0.0f}});
        StartWorld();
    }
    void StartWorld() {
        world.reset();
        world = std::make_unique<Engine::World>();
        world->System<ParticleDrawSystem>();
        Engine::GameObject* cam = world->CreateObject("Camera");
        cam->GetTransform().SetPosition(Engine::Vec3(0, 6, -10));
        cam->AddComponent<Engine::Camera>();
        ball = world->CreateObject("Ball");
        effects = world->CreateObject("Particles", &ball->GetTransform());
    }
    ParticleManager* AddManager() {
        auto* m = ball->AddComponent<ParticleManager>();
        m->particleRoot = &effects->GetTransform();
        m->SetParticleContainer(container);
        return m;
    }
    // The ball rolls on, so a copy played again must start where a new one would.
    void Step() {
        ball->GetTransform().SetPosition(ball->GetTransform().Position() + Engine::Vec3(0.05f, 0, 0.2f));
        Frames(1);
    }
    // Asked for this frame: playing, with its clock not yet run.
    static bool JustStarted(Engine::GameObject& go) {
        auto* ps = go.GetComponent<Engine::ParticleSystem>();
        return ps && ps->IsPlaying() && ps->Time() == 0.0f && ps->ParticleCount() == 0;
    }
    int LiveObjects() { return static_cast<int>(world->FindAll<Engine::ParticleSystem>(true).size()); }

    std::shared_ptr<ParticleContainer> container;
    Engine::GameObject* ball = nullptr;
    Engine::GameObject* effects = nullptr;
};

// When each effect is asked for: overlapping copies, copies played out and asked for again, one
// scaled by its taker in between (the next user must get it back at its own size).
struct Request {
    int frame;
    const char* name;
    bool scaleUp;
};
const std::vector<Request> Script = {{0, "BlueCollectable", false},  {3, "BlueCollectable", true},
                                     {4, "EatParticle", false},      {5, "Puff", false},
                                     {70, "BlueCollectable", false}, {71, "BlueCollectable", false},
                                     {72, "EatParticle", false},     {73, "Puff", true},
                                     {74, "BlueCollectable", false}, {140, "Puff", false},
                                     {141, "EatParticle", false},    {150, "BlueCollectable", false}};
constexpr int ScriptFrames = 230;

TEST_F(EffectPoolTest, AReusedEffectLooksAndPlaysExactlyAsANewOne) {
    // The reference: every effect built new and destroyed when played out, as without a pool.
    std::vector<Picture> fresh;
    for (int frame = 0; frame < ScriptFrames; ++frame) {
        for (const Request& r : Script) {
            if (r.frame != frame) continue;
            const Particle* def = container->GetParticle(r.name);
            for (const std::string& bp : def->blueprintList) {
                Engine::GameObject* go = Engine::Instantiate(bp, &effects->GetTransform());
                ASSERT_NE(go, nullptr);
                go->GetTransform().SetLocalPosition(go->GetTransform().LocalPosition() + def->offset);
                EffectLifetime::DestroyWhenFinished(*go);
                if (r.scaleUp) go->GetTransform().SetLocalScale(Engine::Vec3(1.7f));
            }
        }
        Step();
        fresh.push_back(Take(world->System<ParticleDrawSystem>().Gather()));
    }
    EXPECT_EQ(LiveObjects(), 0);

    StartWorld();
    ParticleManager* manager = AddManager();
    Frames(1);  // Start: the collect and eat effects are made ahead, asleep
    ASSERT_EQ(manager->Pool().FreeCount("Particles/CollectSparkBlue"), ParticleManager::PrewarmedCollectCopies);
    ball->GetTransform().SetPosition(Engine::Vec3(0));
    int reused = 0;
    for (int frame = 0; frame < ScriptFrames; ++frame) {
        for (const Request& r : Script) {
            if (r.frame != frame) continue;
            const int copiesBefore = manager->Pool().CopyCount("Particles/DefaultPuff");
            manager->CreateParticles(r.name);
            if (std::string(r.name) == "Puff" &&
                manager->Pool().CopyCount("Particles/DefaultPuff") == copiesBefore)
                ++reused;
            if (r.scaleUp)
                for (Engine::Transform* t : effects->GetTransform().Children())
                    if (JustStarted(t->GetGameObject())) t->SetLocalScale(Engine::Vec3(1.7f));
        }
        Step();
        std::string why;
        const Picture pooled = Take(world->System<ParticleDrawSystem>().Gather());
        ASSERT_TRUE(SamePicture(pooled, fresh[static_cast<size_t>(frame)], &why))
            << "frame " << frame << ": " << why;
    }
    EXPECT_EQ(reused, 2);  // the puff, not made ahead, was built once and played twice more
    // Two collect copies ever played at once, and eat ones one: the pool keeps what was made.
    EXPECT_EQ(manager->Pool().CopyCount("Particles/CollectSparkBlue"), ParticleManager::PrewarmedCollectCopies);
    EXPECT_EQ(manager->Pool().CopyCount("Particles/DefaultPuff"), 1);
}

TEST_F(EffectPoolTest, ThePoolKeepsAtMostItsCapAndOneOffsCleanUp) {
    ParticleManager* manager = AddManager();
    Frames(1);
    const std::string prefab = "Particles/CollectSparkBlue";
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 40; ++i) manager->CreateParticles("BlueCollectable");
        EXPECT_EQ(manager->Pool().CopyCount(prefab), EffectPool::MaxCopies);
        EXPECT_EQ(effects->GetTransform().ChildCount(), 40);  // 12 pooled copies and 28 one-offs
        Frames(90);
        // The one-offs are gone, the pooled copies rest, ready for the next round.
        EXPECT_EQ(effects->GetTransform().ChildCount(), EffectPool::MaxCopies);
        EXPECT_EQ(manager->Pool().FreeCount(prefab), EffectPool::MaxCopies);
    }
    // A steady trickle never needs more copies than play at once.
    auto* m2 = world->CreateObject("Ball2")->AddComponent<ParticleManager>();
    m2->SetParticleContainer(container);
    Frames(1);
    for (int i = 0; i < 30; ++i) {
        m2->CreateParticles("Puff");
        Frames(40);  // a puff lasts at most 0.55 s
    }
    EXPECT_EQ(m2->Pool().CopyCount("Particles/DefaultPuff"), 1);
}

TEST_F(EffectPoolTest, EffectsOutliveTheirManagerSafely) {
    struct Case {
        const char* what;
        bool destroyBall;  // the manager with the effects' parent; otherwise the manager alone
    };
    for (const Case& c :
         std::vector<Case>{{"manager and effects together", true}, {"manager alone", false}}) {
        SCOPED_TRACE(c.what);
        StartWorld();
        // The effects' parent is apart from the manager when only the manager goes.
        Engine::GameObject* owner = c.destroyBall ? ball : world->CreateObject("Owner");
        auto* m = owner->AddComponent<ParticleManager>();
        m->particleRoot = &effects->GetTransform();
        m->SetParticleContainer(container);
        Frames(1);
        m->CreateParticles("Puff");
        Frames(60);  // the puff played out and rests in the pool
        m->CreateParticles("BlueCollectable");
        m->CreateParticles("BlueCollectable");
        Frames(2);
        ASSERT_GT(LiveObjects(), 0);
        Engine::Ref<Engine::GameObject> playing(&effects->GetTransform().Children().back()->GetGameObject());
        ASSERT_TRUE(playing->GetComponent<Engine::ParticleSystem>()->IsAlive(true));
        world->Destroy(owner);
        Frames(1);
        if (c.destroyBall) {
            EXPECT_FALSE(playing);
            EXPECT_EQ(LiveObjects(), 0);
        } else {
            // Still playing where it was; what rested has gone, what plays goes when played out.
            ASSERT_TRUE(playing);
            EXPECT_GT(playing->GetComponent<Engine::ParticleSystem>()->ParticleCount(), 0);
            EXPECT_EQ(effects->GetTransform().ChildCount(), 2);
            Frames(60);
            EXPECT_FALSE(playing);
            EXPECT_EQ(effects->GetTransform().ChildCount(), 0);
            EXPECT_EQ(LiveObjects(), 0);
        }
    }
}

TEST_F(EffectPoolTest, CopiesDestroyedFromOutsideAreForgotten) {
    ParticleManager* manager = AddManager();
    Frames(1);
    manager->CreateParticles("Puff");
    Frames(60);
    ASSERT_EQ(manager->Pool().FreeCount("Particles/DefaultPuff"), 1);
    // Someone clears the ball's effects by hand, resting copies and all.
    for (Engine::Transform* t : effects->GetTransform().Children()) world->Destroy(&t->GetGameObject());
    Frames(1);
    EXPECT_EQ(manager->Pool().CopyCount("Particles/DefaultPuff"), 0);
    manager->CreateParticles("Puff");  // built anew
    Frames(2);
    EXPECT_EQ(manager->Pool().CopyCount("Particles/DefaultPuff"), 1);
    EXPECT_GT(LiveObjects(), 0);
}

}  // namespace
}  // namespace Game
