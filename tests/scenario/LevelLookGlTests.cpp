// A level as the player sees it, drawn by the real renderer into a real GL context: the ground
// lies beside the road in the level's colour, and the fog the level switches on covers ground and
// road alike, by the distances the level gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "game/content/ContentPrefabs.h"
#include "game/content/LevelLoader.h"
#include "game/core/Singleton.h"
#include "game/core/VantorObjectHelper.h"
#include "game/level/Level.h"
#include "tests/render/GlTestSupport.h"

namespace {

using Engine::Color;
using Engine::Vec3;

constexpr int Width = 270, Height = 480;
const Color Ground{0.75f, 0.19f, 0.13f, 1};  // #c0301f-ish: nothing else in the scene is this red
const Color Fog{0.19f, 0.38f, 0.94f, 1};

class LevelLookGl : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        platform = Engine::RenderTest::OpenGlPlatform(Width, Height, why);
        if (!platform) GTEST_SKIP() << "no OpenGL ES context available: " << why;
        VantorCore::Singleton::RemoveAll();
        VantorCore::VantorObjectHelper::ClearAll();
        Engine::RenderSettings::Reset();
        world = std::make_unique<Engine::World>();
        platform->AttachWorld(world.get());
        renderer = &world->AddSystem<Engine::Renderer>(*platform->Gl());
    }
    void TearDown() override {
        if (platform) platform->AttachWorld(nullptr);
        world.reset();
        platform.reset();
        VantorCore::Singleton::RemoveAll();
        VantorCore::VantorObjectHelper::ClearAll();
        Engine::RenderSettings::Reset();
    }

    // A straight level with the test's colours, the camera behind and above its start.
    void BuildLevel() {
        const std::string text = R"({"name": "gl-look", "playerLevel": {"min": 1, "max": 60},
            "road": {"width": 8, "points": [[0,0,0],[0,0,300]]}, "objects": [],
            "look": {"road": "#f4f1ea", "ground": "#c0301f", "fog": "#3061f0",
                     "sky": {"top": "#3061f0", "horizon": "#3061f0", "bottom": "#3061f0"}}})";
        Game::LevelErrors errors;
        auto data = Game::ParseLevel(text, "gl-look.json", "gl-look", errors);
        ASSERT_TRUE(data) << (errors.empty() ? "" : errors.front().ToString());
        Game::LevelSet set;
        set.levels.push_back(*data);
        Game::RegisterLevelPrefabs(set);

        Engine::GameObject* cam = world->CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<Engine::Camera>();
        camera->fieldOfView = 60;
        camera->clearFlags = Engine::CameraClearFlags::Skybox;
        cam->GetTransform().SetPosition(Vec3(0, 6, -10));
        cam->GetTransform().LookAt(Vec3(0, 0, 30));

        level = Engine::Instantiate(data->prefabName)->GetComponent<Game::Level>();
        ASSERT_NE(level, nullptr);
    }
    Engine::Image Frame() {
        world->Frame(1.0f / 60.0f);
        Engine::Image shot = renderer->Screenshot();
        platform->EndFrame();
        return shot;
    }
    // The drawn colour where a world point lands on screen.
    Color At(const Engine::Image& shot, const Vec3& world) const {
        const Vec3 v = camera->WorldToViewportPoint(world);
        const int x = std::clamp(static_cast<int>(v.x * static_cast<float>(shot.width)), 0, shot.width - 1);
        const int y =
            std::clamp(static_cast<int>((1.0f - v.y) * static_cast<float>(shot.height)), 0, shot.height - 1);
        const uint8_t* p = shot.At(x, y);
        return Color(p[0], p[1], p[2], 255) / 255.0f;
    }
    // View depth, which is what the fog follows.
    float Depth(const Vec3& world) const {
        const Engine::Transform& t = camera->GetTransform();
        return glm::dot(world - t.Position(), t.Forward());
    }
    static float Distance(const Color& a, const Color& b) { return glm::length(Vec3(a) - Vec3(b)); }

    std::unique_ptr<Engine::Platform> platform;
    std::unique_ptr<Engine::World> world;
    Engine::Renderer* renderer = nullptr;
    Engine::Camera* camera = nullptr;
    Game::Level* level = nullptr;
};

TEST_F(LevelLookGl, TheGroundLiesBesideTheRoadAndFadesIntoTheLevelsFog) {
    BuildLevel();
    Frame();  // the level starts: fog on, its sky and fog colour
    const Engine::Image shot = Frame();
    const Engine::RenderSettings& rs = Engine::RenderSettings::Current();
    ASSERT_TRUE(rs.fog);
    ASSERT_LT(Distance(rs.fogColor, Fog), 0.01f);

    const float groundY = -0.5f;
    const Vec3 near(14, groundY, 15), middle(40, groundY, 110), far(70, groundY, 420), farRoad(0, 0, 280);
    ASSERT_LT(Depth(near), level->fogStartDistance);
    ASSERT_GT(Depth(middle), level->fogStartDistance);
    ASSERT_LT(Depth(middle), level->fogEndDistance);
    ASSERT_GT(Depth(far), level->fogEndDistance);
    ASSERT_GT(Depth(farRoad), level->fogEndDistance);

    // Near the camera: the ground itself, lit, in its own hue (not sky, not fog).
    const Color lit = At(shot, near);
    EXPECT_GT(lit.x, lit.y + 0.1f) << "red ground";
    EXPECT_GT(lit.x, lit.z + 0.1f);
    EXPECT_GT(Distance(lit, Fog), 0.5f);
    // A flat face under one light is lit the same everywhere, so the fog alone changes it with
    // distance: linear in view depth between the level's start and end distances.
    const float keep =
        (level->fogEndDistance - Depth(middle)) / (level->fogEndDistance - level->fogStartDistance);
    const Color expected = glm::mix(Fog, lit, keep);
    EXPECT_LT(Distance(At(shot, middle), expected), 0.03f);
    // Past the end, ground and road alike are the fog colour.
    EXPECT_LT(Distance(At(shot, far), Fog), 0.02f);
    EXPECT_LT(Distance(At(shot, farRoad), Fog), 0.02f);
}

TEST_F(LevelLookGl, WithTheFogOffTheFarGroundKeepsItsColour) {
    BuildLevel();
    Frame();
    const Engine::Image fogged = Frame();
    Engine::RenderSettings::Current().fog = false;  // as in the bonus section
    const Engine::Image clear = Frame();
    const Vec3 far(70, -0.5f, 420);
    EXPECT_LT(Distance(At(fogged, far), Fog), 0.02f);
    EXPECT_LT(Distance(At(clear, far), At(clear, Vec3(14, -0.5f, 15))), 0.02f)
        << "the same lit ground, far or near";
}

}  // namespace
