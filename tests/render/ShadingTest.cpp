// What the shaders put on screen, pixel by pixel, against the same sums done here on the CPU: every
// combination of lit or unlit, textured or plain, emission and fog, the sky behind the world, and
// the coarse stand-ins the renderer swaps in for far meshes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldLabel.h"
#include "tests/render/GlTestSupport.h"

namespace Engine {
namespace {

constexpr int ShadeWidth = 96, ShadeHeight = 160;

class ShadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string why;
        platform = RenderTest::OpenGlPlatform(ShadeWidth, ShadeHeight, why);
        if (!platform) GTEST_SKIP() << "no OpenGL ES context available: " << why;
        RenderSettings::Reset();
        world = std::make_unique<World>();
        renderer = &world->AddSystem<Renderer>(*platform->Gl());
    }
    void TearDown() override {
        world.reset();
        platform.reset();
        RenderSettings::Reset();
    }
    Camera* AddCamera(CameraClearFlags clear) {
        auto* cam = world->CreateObject("Cam")->AddComponent<Camera>();
        cam->clearFlags = clear;
        cam->backgroundColor = Colors::Black;
        cam->GetTransform().SetPosition(Vec3(0, 0, -3));
        return cam;
    }
    Image Frame() {
        world->Frame(1.0f / 60.0f);
        Image shot = renderer->Screenshot();
        platform->EndFrame();
        return shot;
    }
    static Vec3 Pixel(const Image& img, int x, int y) {
        const uint8_t* p = img.At(x, y);
        return Vec3(p[0], p[1], p[2]);
    }
    static Vec3 Bytes(const Vec3& c) { return glm::clamp(c, Vec3(0), Vec3(1)) * 255.0f; }

    std::unique_ptr<Platform> platform;
    std::unique_ptr<World> world;
    Renderer* renderer = nullptr;
};

void ExpectColour(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << what << ", channel " << i;
}

struct ShadingCase {
    const char* name;
    ShaderKind kind;
    bool textured;
    bool emission;
    bool fog;
};

// A quad filling the view three units ahead, facing the camera, under the default light. Each case
// runs twice: on a quad with one normal (light worked out per corner) and on one whose corners
// lean by a hair (light per pixel); both must come out as the sum says.
TEST_F(ShadingTest, EveryShaderVariantMatchesTheLightingSum) {
    const std::vector<ShadingCase> cases = {
        {"lit", ShaderKind::Lit, false, false, false},
        {"lit, fogged", ShaderKind::Lit, false, false, true},
        {"lit, glowing, fogged", ShaderKind::Lit, false, true, true},
        {"lit, textured", ShaderKind::Lit, true, false, false},
        {"lit, textured, glowing, fogged", ShaderKind::Lit, true, true, true},
        {"unlit", ShaderKind::Unlit, false, false, false},
        {"unlit, glowing, fogged", ShaderKind::Unlit, false, true, true},
        {"unlit, textured, fogged", ShaderKind::Unlit, true, false, true},
        {"unlit, textured, glowing", ShaderKind::Unlit, true, true, false},
        {"see-through over black", ShaderKind::Transparent, false, false, false},
        {"see-through, textured, fogged", ShaderKind::Transparent, true, false, true},
    };
    AddCamera(CameraClearFlags::SolidColor);
    const MeshPtr flat = Primitives::Quad(20, 20);
    const MeshPtr leaning = Primitives::Quad(20, 20);
    leaning->vertices[0].normal = glm::normalize(Vec3(1e-4f, 0, -1));
    leaning->MarkChanged();
    ASSERT_TRUE(flat->HasFlatFaces(0));
    ASSERT_FALSE(leaning->HasFlatFaces(0));
    GameObject* quad = world->CreateObject("Quad");
    auto* mr = quad->AddComponent<MeshRenderer>(flat, Material::Create());
    const Color tint(0.9f, 0.8f, 0.7f, 1.0f);
    mr->SetInstanceColor(tint);
    auto texture = std::make_shared<Image>(2, 2);
    const Vec4 texel(0.8f, 0.6f, 1.0f, 1.0f);  // 204, 153, 255: exact in bytes
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            for (int k = 0; k < 4; ++k)
                texture->At(x, y)[k] = static_cast<uint8_t>(std::nearbyint(texel[k] * 255));
    texture->Touch();

    RenderSettings& rs = RenderSettings::Current();
    const Vec3 toLight = -glm::normalize(rs.defaultLightDirection);
    const float diffuse = std::max(glm::dot(Vec3(0, 0, -1), toLight), 0.0f);
    ASSERT_GT(diffuse, 0.2f);
    for (const ShadingCase& c : cases) {
        const Color colour(0.5f, 0.6f, 0.4f, c.kind == ShaderKind::Transparent ? 0.5f : 1.0f);
        auto mat = Material::Create(c.kind, colour);
        const Color glow(0.1f, 0.05f, 0.2f, 1.0f);
        mat->SetEmission(c.emission ? glow : Colors::Black);
        if (c.textured) mat->SetTexture(texture);
        mr->SetSharedMaterial(mat);
        rs.fog = c.fog;
        rs.fogColor = Color(0.2f, 0.7f, 0.9f, 1);
        rs.fogStartDistance = 1;
        rs.fogEndDistance = 5;  // three units away: half fog

        Vec4 base = colour * tint;
        if (c.textured) base *= texel;
        Vec3 expected = Vec3(base);
        if (c.kind != ShaderKind::Unlit)
            expected = Vec3(base) * (Vec3(rs.ambientLight) + Vec3(rs.defaultLightColor) * diffuse);
        if (c.emission) expected += Vec3(glow);
        if (c.fog) expected = glm::mix(Vec3(rs.fogColor), expected, 0.5f);
        if (c.kind == ShaderKind::Transparent) expected *= base.w;  // over the black background

        for (const MeshPtr& mesh : {flat, leaning}) {
            mr->SetMesh(mesh);
            const Image shot = Frame();
            ExpectColour(Pixel(shot, ShadeWidth / 2, ShadeHeight / 2), Bytes(expected), 1.5f,
                         std::string(c.name) + (mesh == flat ? ", one normal" : ", leaning normals"));
        }
    }
}

// The first picture waits only for the programs it draws with; the frames after it build the rest,
// so a frame of play that meets a new look (the bonus section turns the fog off) builds none.
TEST_F(ShadingTest, ProgramsAreBuiltWhenFirstNeededAndAllBeforePlay) {
    AddCamera(CameraClearFlags::SolidColor);
    GameObject* quad = world->CreateObject("Quad");
    auto* mr = quad->AddComponent<MeshRenderer>(Primitives::Quad(20, 20), Material::Create());
    Frame();
    EXPECT_EQ(renderer->LastFrameStats().programsBuilt, 1) << "the one mesh program the first frame draws with";
    for (int i = 0; i < 40; ++i) Frame();

    auto texture = std::make_shared<Image>(4, 4);
    std::fill(texture->pixels.begin(), texture->pixels.end(), uint8_t{255});
    texture->Touch();
    const MeshPtr leaning = Primitives::Quad(20, 20);
    leaning->vertices[0].normal = glm::normalize(Vec3(1e-4f, 0, -1));
    leaning->MarkChanged();
    for (ShaderKind kind : {ShaderKind::Lit, ShaderKind::Unlit, ShaderKind::Transparent})
        for (bool textured : {false, true})
            for (bool fog : {false, true})
                for (const MeshPtr& mesh : {Primitives::Quad(20, 20), leaning}) {
                    auto mat = Material::Create(kind, Color(0.5f, 0.6f, 0.4f, 0.5f));
                    if (textured) mat->SetTexture(texture);
                    mr->SetSharedMaterial(mat);
                    mr->SetMesh(mesh);
                    RenderSettings::Current().fog = fog;
                    Frame();
                    EXPECT_EQ(renderer->LastFrameStats().programsBuilt, 0)
                        << "kind " << static_cast<int>(kind) << (textured ? ", textured" : "") << (fog ? ", fog" : "")
                        << (mesh == leaning ? ", leaning normals" : "");
                }
}

// The sky draws behind the opaque world (never over it), before labels and see-through things
// (which blend over it), and follows the skybox gradient by the direction through each pixel.
TEST_F(ShadingTest, SkyFillsWhatTheWorldLeavesAndFollowsTheGradient) {
    RenderSettings& rs = RenderSettings::Current();
    const Color top(0.1f, 0.3f, 0.9f, 1), horizon(0.9f, 0.9f, 0.8f, 1), bottom(0.5f, 0.3f, 0.2f, 1);
    const float exponent = 0.8f;
    rs.skybox = Material::CreateSkybox(top, horizon, bottom, exponent);
    Camera* cam = AddCamera(CameraClearFlags::Skybox);
    cam->GetTransform().SetEulerAngles(
        Vec3(-20, 0, 0));  // looking up a little: sky above and below the horizon

    // A wall over the left half of the view, a see-through pane over part of the right.
    GameObject* wall = world->CreateObject("Wall");
    wall->AddComponent<MeshRenderer>(Primitives::Quad(4, 40),
                                     Material::Create(ShaderKind::Unlit, Colors::Red));
    wall->GetTransform().SetPosition(cam->GetTransform().Position() + cam->GetTransform().Forward() * 10.0f -
                                     cam->GetTransform().Right() * 2.0f);
    wall->GetTransform().SetRotation(cam->GetTransform().Rotation());
    const Color glass(0.0f, 1.0f, 0.0f, 0.5f);
    GameObject* pane = world->CreateObject("Pane");
    auto paneMaterial = Material::Create(ShaderKind::Unlit, glass);  // unlit, to keep the sum short
    paneMaterial->SetRenderQueue(RenderQueue::Transparent);
    pane->AddComponent<MeshRenderer>(Primitives::Quad(1, 1), paneMaterial);
    pane->GetTransform().SetRotation(cam->GetTransform().Rotation());
    pane->GetTransform().SetPosition(cam->GetTransform().Position() + cam->GetTransform().Forward() * 5.0f +
                                     cam->GetTransform().Right() * 1.0f);

    const Image shot = Frame();
    auto skyAt = [&](int x, int row) {
        const CameraRay ray = cam->ScreenPointToRay(
            Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(ShadeHeight - row) - 0.5f));
        const float y = ray.direction.y;
        const float t = std::pow(std::min(std::fabs(y), 1.0f), exponent);
        return Vec3(glm::mix(horizon, y >= 0 ? top : bottom, t));
    };
    // Sky pixels on the right, top to bottom, clear of the pane.
    int checked = 0;
    for (int row = 2; row < ShadeHeight; row += 9) {
        const Vec3 screen = cam->WorldToScreenPoint(pane->GetTransform().Position());
        if (std::fabs(static_cast<float>(ShadeHeight - row) - screen.y) < 30) continue;
        ExpectColour(Pixel(shot, ShadeWidth - 3, row), Bytes(skyAt(ShadeWidth - 3, row)), 1.5f,
                     "sky at row " + std::to_string(row));
        ++checked;
    }
    EXPECT_GT(checked, 8);
    EXPECT_NE(Pixel(shot, ShadeWidth - 3, 2), Pixel(shot, ShadeWidth - 3, ShadeHeight - 3)) << "a gradient, not one colour";
    // The wall keeps its colour where the sky would otherwise be.
    ExpectColour(Pixel(shot, 3, ShadeHeight / 2), Vec3(255, 0, 0), 0.5f, "wall");
    // The pane blends over the sky behind it.
    const Vec3 paneScreen = cam->WorldToScreenPoint(pane->GetTransform().Position());
    const int px = static_cast<int>(paneScreen.x),
              row = static_cast<int>(static_cast<float>(ShadeHeight) - paneScreen.y);
    ExpectColour(Pixel(shot, px, row), Bytes(glm::mix(skyAt(px, row), Vec3(glass), glass.w)), 2.0f,
                 "pane over sky");
}

// An orthographic camera has one view direction, so the gradient runs over the screen instead.
TEST_F(ShadingTest, OrthographicSkySpreadsTheGradientOverTheScreen) {
    const Color top(0.0f, 0.0f, 1.0f, 1), horizon(1.0f, 1.0f, 1.0f, 1), bottom(1.0f, 0.0f, 0.0f, 1);
    RenderSettings::Current().skybox = Material::CreateSkybox(top, horizon, bottom, 1.0f);
    Camera* cam = AddCamera(CameraClearFlags::Skybox);
    cam->orthographic = true;
    const Image shot = Frame();
    for (int row : {1, ShadeHeight / 4, ShadeHeight / 2 - 1, ShadeHeight / 2, ShadeHeight * 3 / 4, ShadeHeight - 2}) {
        const float y = 1.0f - 2.0f * (static_cast<float>(row) + 0.5f) / static_cast<float>(ShadeHeight);
        const Vec3 expected = Vec3(glm::mix(horizon, y >= 0 ? top : bottom, std::fabs(y)));
        ExpectColour(Pixel(shot, ShadeWidth / 2, row), Bytes(expected), 1.5f, "row " + std::to_string(row));
    }
}

// A sphere far away draws its coarsest stand-in, one close by all its triangles, in one frame.
TEST_F(ShadingTest, FarMeshesDrawTheirCoarseStandIns) {
    Camera* cam = AddCamera(CameraClearFlags::SolidColor);
    const MeshPtr sphere = Primitives::Sphere(0.5f, 24, 16);
    ASSERT_FALSE(sphere->lods.empty());
    const auto mat = Material::Create();
    auto place = [&](float distance) {
        GameObject* go = world->CreateObject("Ball");
        go->AddComponent<MeshRenderer>(sphere, mat);
        go->GetTransform().SetPosition(cam->GetTransform().Position() + Vec3(0, 0, distance));
    };
    place(2.0f);
    Frame();
    const long long near = renderer->LastFrameStats().triangles;
    EXPECT_EQ(near, static_cast<long long>(sphere->TriangleCount()));
    place(400.0f);
    Frame();
    const long long both = renderer->LastFrameStats().triangles;
    EXPECT_EQ(both - near, static_cast<long long>(sphere->lods.back().mesh->TriangleCount()));
    EXPECT_EQ(renderer->LastFrameStats().batches, 2) << "the stand-in is a mesh of its own";
}

}  // namespace
}  // namespace Engine
