/*
 * Checks that live particles turn into placed mesh renderers. Emitters fire one burst, a frame
 * runs, and the world's ParticleDrawSystem then positions sprites from a pool that the tests
 * compare with the particles. Sprite counts follow the live particles down to zero while the pool
 * keeps its size. The last test needs no world: it looks at the pictures, meshes and names behind
 * the looks.
 */
#include <gtest/gtest.h>

#include "EffectsFixture.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderRegistry.h"
#include "game/presentation/effects/ParticleDrawSystem.h"
#include "game/presentation/effects/ParticleRenderer.h"

namespace Game {
namespace {

using Testing::EffectsFixture;

class ParticleRendererTest : public EffectsFixture {
protected:
    // These worlds have no renderer; the tests read the placed mesh renderers themselves.
    void SetUp() override {
        EffectsFixture::SetUp();
        // Set before any frame runs; without it the draw system would place nothing here and the
        // counts would stay zero.
        world->System<ParticleDrawSystem>().SetDrawWithoutRenderer(true);
    }
    // Builds a one-burst emitter at the given place. The rate is zero, so the burst alone decides
    // the particle count, and lifetimes spread from 0.3 to 0.9 s make the particles die on
    // different frames.
    Engine::ParticleSystem* MakeEmitter(const Engine::Vec3& at, int burst, ParticleShapeLook look,
                                        ParticleRenderer::Mode mode = ParticleRenderer::Mode::Billboard) {
        Engine::GameObject* go = world->CreateObject("Emitter");
        go->GetTransform().SetPosition(at);
        auto* ps = go->AddComponent<Engine::ParticleSystem>();
        ps->main.looping = false;
        ps->main.duration = 0.1f;
        ps->main.startLifetime = Engine::MinMaxFloat::Between(0.3f, 0.9f);
        ps->main.startSize = 0.5f;
        ps->main.startColor = Engine::Color(1, 0.5f, 0.25f, 1);
        ps->emission.rateOverTime = 0;
        ps->emission.bursts = {{0.0f, burst, 1, 0.01f}};
        go->AddComponent<ParticleRenderer>(look, mode);
        return ps;
    }
    int LiveParticles(const std::vector<Engine::ParticleSystem*>& systems) {
        int n = 0;
        for (auto* s : systems) n += s->ParticleCount();
        return n;
    }
    // Recognises pool sprites by object name. The registry lists active renderers, so pooled ones
    // that are switched off do not count.
    int EnabledPoolRenderers() {
        int n = 0;
        for (Engine::MeshRenderer* mr : Engine::RenderRegistry<Engine::MeshRenderer>::Items())
            if (mr->GetGameObject().Name() == "ParticleSprite") ++n;
        return n;
    }
};

TEST_F(ParticleRendererTest, DrawsOneItemPerLiveParticle) {
    Engine::GameObject* cam = world->CreateObject("Camera");
    cam->GetTransform().SetPosition(Engine::Vec3(0, 5, -10));
    cam->AddComponent<Engine::Camera>();
    // Three looks in three modes share one pool, so the totals below are sums over all emitters.
    std::vector<Engine::ParticleSystem*> systems = {
        MakeEmitter(Engine::Vec3(0), 12, ParticleShapeLook::Dot),
        MakeEmitter(Engine::Vec3(2, 0, 0), 7, ParticleShapeLook::Chunk, ParticleRenderer::Mode::Tumble),
        MakeEmitter(Engine::Vec3(-2, 0, 0), 5, ParticleShapeLook::Ring, ParticleRenderer::Mode::Flat)};
    auto& draw = world->System<ParticleDrawSystem>();
    bool sawBoth = false;
    int peak = 0;
    // 70 frames are about 1.17 s, longer than the longest life of 0.9 s, so the loop also sees the
    // empty end.
    for (int frame = 0; frame < 70; ++frame) {
        Frames(1);
        const int live = LiveParticles(systems);
        EXPECT_EQ(draw.SubmittedCount(), live) << "frame " << frame;
        EXPECT_EQ(EnabledPoolRenderers(), live) << "frame " << frame;
        peak = std::max(peak, live);
        // True on a frame where some particles have died and others live, which proves the counts
        // were compared during the decline as well.
        if (live > 0 && live < peak) sawBoth = true;
    }
    // The bursts of 12, 7 and 5 are all alive together at first.
    EXPECT_EQ(peak, 24);
    EXPECT_TRUE(sawBoth);  // particles died one by one and their renderers were switched off
    EXPECT_EQ(draw.SubmittedCount(), 0);
    EXPECT_EQ(draw.PoolSize(), 24);  // the pool keeps its peak size for the next burst
}

TEST_F(ParticleRendererTest, SpritesCarryTheParticlesPoseColourAndLook) {
    Engine::ParticleSystem* ps = MakeEmitter(Engine::Vec3(3, 1, 0), 4, ParticleShapeLook::Star);
    ps->GetTransform().SetLocalScale(Engine::Vec3(2.0f));
    Frames(1);
    auto& draw = world->System<ParticleDrawSystem>();
    ASSERT_EQ(draw.SubmittedCount(), 4);
    // This world has a single emitter, so pool slot i belongs to particle i.
    for (int i = 0; i < 4; ++i) {
        Engine::MeshRenderer* mr = draw.PooledRenderer(i);
        ASSERT_NE(mr, nullptr);
        const Engine::Particle& p = ps->Particles()[static_cast<size_t>(i)];
        EXPECT_NEAR(glm::distance(mr->GetTransform().Position(), ps->ParticleWorldPosition(p)), 0.0f, 1e-4f);
        EXPECT_EQ(mr->InstanceColor(), p.color);
        // A start size of 0.5 under a scale of 2 gives a sprite 1.0 wide.
        EXPECT_NEAR(mr->GetTransform().LocalScale().x, p.size * 2.0f, 1e-4f);  // the effect's scale sizes it
        EXPECT_EQ(mr->GetMesh(), ParticleLook::Mesh(ParticleShapeLook::Star));
        EXPECT_EQ(mr->SharedMaterial(), ParticleLook::Material(ParticleShapeLook::Star));
        EXPECT_TRUE(mr->SharedMaterial()->IsTransparent());
    }
    // The drawing pool survives scene loads; disabling the renderer hides its particles.
    ps->GetComponent<ParticleRenderer>()->SetEnabled(false);
    // Sprites are placed once a frame, so the change shows after the next one.
    Frames(1);
    EXPECT_EQ(draw.SubmittedCount(), 0);
    EXPECT_EQ(EnabledPoolRenderers(), 0);
}

TEST_F(ParticleRendererTest, AWorldWithoutARendererPlacesNoSprites) {
    auto& draw = world->System<ParticleDrawSystem>();
    // Takes back the switch set in SetUp.
    draw.SetDrawWithoutRenderer(false);
    Engine::ParticleSystem* ps = MakeEmitter(Engine::Vec3(0), 6, ParticleShapeLook::Dot);
    // Two frames are far below the shortest life of 0.3 s, so all six particles must still be
    // there.
    Frames(2);
    ASSERT_EQ(ps->ParticleCount(), 6);  // the effect plays as ever
    EXPECT_EQ(draw.SubmittedCount(), 0);
    // Not even idle pool objects are made while drawing is off.
    EXPECT_EQ(draw.PoolSize(), 0);
    EXPECT_EQ(EnabledPoolRenderers(), 0);
    // Asked to, the same world places one sprite per live particle.
    draw.SetDrawWithoutRenderer(true);
    Frames(1);
    EXPECT_EQ(draw.SubmittedCount(), ps->ParticleCount());
}

TEST(ParticleLookPictures, FlatLooksHaveAShapeAndSolidLooksAMesh) {
    for (ParticleShapeLook look : {ParticleShapeLook::Dot, ParticleShapeLook::Spark, ParticleShapeLook::Ring,
                                   ParticleShapeLook::Star}) {
        const Engine::ImagePtr img = ParticleLook::Picture(look);
        int opaque = 0, clear = 0;
        // Pixels are four bytes each with alpha last, so starting at 3 and stepping by 4 reads
        // alpha alone.
        for (size_t i = 3; i < img->pixels.size(); i += 4) {
            // Values from 10 to 200 are soft edges and count as neither.
            if (img->pixels[i] > 200) ++opaque;
            if (img->pixels[i] < 10) ++clear;
        }
        EXPECT_GT(opaque, 20) << static_cast<int>(look);
        EXPECT_GT(clear, 200) << static_cast<int>(look);  // corners are see-through
    }
    EXPECT_GT(ParticleLook::Mesh(ParticleShapeLook::Chunk)->TriangleCount(), 2u);
    // A quad has two triangles, and a second side doubles them to four.
    EXPECT_EQ(ParticleLook::Mesh(ParticleShapeLook::Confetti)->TriangleCount(), 4u);  // two-sided
    EXPECT_EQ(ParticleLook::FromName("spark"), ParticleShapeLook::Spark);
    // An unknown name gives an empty result instead of a fallback look.
    EXPECT_FALSE(ParticleLook::FromName("blob").has_value());
}

}  // namespace
}  // namespace Game
