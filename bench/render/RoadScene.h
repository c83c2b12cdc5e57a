#pragma once

// A scene shaped like a level of the game, for measuring what a frame of play costs: a 430 m road
// of 1 m sections with kerbs and walls, fog ending at 160 m, the gradient sky, a ball with a ring
// and a number over it, rows of pickups with "+1" labels, enemies, obstacles, a block wall at the
// far end and a heads-up interface. The camera follows the ball from behind and above.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/RoadMeshBuilder.h"
#include "engine/render/WorldLabel.h"
#include "engine/ui/UiDrawList.h"

namespace Engine::BenchScene {

struct RoadScene {
    Transform* camera = nullptr;
    Transform* ball = nullptr;
};

inline UiQuad Rect(float x, float y, float w, float h, Color c, ImagePtr tex = nullptr, Vec2 uv0 = Vec2(0),
                   Vec2 uv1 = Vec2(1)) {
    UiQuad q;
    q.corners[0] = Vec2(x, y);
    q.corners[1] = Vec2(x + w, y);
    q.corners[2] = Vec2(x + w, y + h);
    q.corners[3] = Vec2(x, y + h);
    q.uv[0] = uv0;
    q.uv[1] = Vec2(uv1.x, uv0.y);
    q.uv[2] = uv1;
    q.uv[3] = Vec2(uv0.x, uv1.y);
    q.color = c;
    q.texture = std::move(tex);
    return q;
}

// `along` places the ball (and the camera behind it) that many metres down the road.
inline RoadScene BuildRoadScene(World& world, UiDrawList& ui, Renderer& renderer, int width, int height,
                                float along) {
    RenderSettings::Reset();
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogColor = Color(0.62f, 0.8f, 0.98f, 1);
    rs.fogStartDistance = 45;
    rs.fogEndDistance = 160;
    const Color top(0.35f, 0.55f, 0.95f, 1), bottom(0.85f, 0.9f, 1.0f, 1);
    rs.skybox = Material::CreateSkybox(top, glm::mix(top, bottom, 0.65f), bottom, 0.8f);

    RoadScene scene;
    GameObject* camGo = world.CreateObject("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 60;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 600;
    camGo->GetTransform().SetPosition(Vec3(0, 6.5f, along - 9.5f));
    camGo->GetTransform().SetEulerAngles(Vec3(22, 0, 0));
    scene.camera = &camGo->GetTransform();
    world.CreateObject("Sun")
        ->AddComponent<Light>(Color(1, 0.97f, 0.92f, 1), 1.0f)
        ->GetTransform()
        .SetEulerAngles(Vec3(50, -30, 0));

    const float length = 431, roadWidth = 8;
    std::vector<RoadFrame> frames;
    for (int i = 0; i <= static_cast<int>(length); ++i)
        frames.push_back({Vec3(0, 0, static_cast<float>(i)), Vec3(1, 0, 0), Vec3(0, 1, 0), roadWidth});
    GameObject* road = world.CreateObject("Road");
    auto* rr = road->AddComponent<MeshRenderer>();
    rr->SetMesh(RoadMeshBuilder().Build(frames));
    const auto side = Material::Create(ShaderKind::Lit, Color(0.35f, 0.42f, 0.54f, 1));
    rr->SetMaterials({Material::Create(ShaderKind::Lit, Color(0.96f, 0.95f, 0.92f, 1)), side});

    const auto sphere = Primitives::Sphere(0.5f, 20, 14), cone = Primitives::Cone(0.5f, 1.0f, 16),
               box = Primitives::Box(), cylinder = Primitives::Cylinder(0.5f, 1.0f, 20),
               torus = Primitives::Torus(0.5f, 0.08f, 28, 8);
    auto add = [&](const MeshPtr& mesh, const MaterialPtr& mat, Vec3 pos, Vec3 scale, Vec3 euler = Vec3(0)) {
        GameObject* go = world.CreateObject(mesh->name);
        go->AddComponent<MeshRenderer>(mesh, mat);
        go->GetTransform().SetPosition(pos);
        go->GetTransform().SetLocalScale(scale);
        go->GetTransform().SetEulerAngles(euler);
        return go;
    };
    auto label = [&](const std::string& text, Vec3 pos, float size, Color c) {
        GameObject* go = world.CreateObject("Label");
        auto* l = go->AddComponent<WorldLabel>(text, size, c);
        l->billboard = true;
        go->GetTransform().SetPosition(pos);
    };

    // The ball, its ring and its number.
    GameObject* ball = add(sphere, Material::Create(ShaderKind::Lit, Color(1, 0.85f, 0.1f, 1)),
                           Vec3(0, 0.8f, along), Vec3(1.6f));
    add(torus, Material::Create(ShaderKind::Lit, Color(0.95f, 0.45f, 0.05f, 1)), Vec3(0, 0.8f, along),
        Vec3(1.7f), Vec3(0, 0, 90));
    label("28", Vec3(0, 2.3f, along), 0.9f, Color(0.1f, 0.12f, 0.25f, 1));
    scene.ball = &ball->GetTransform();

    // Pickups in rows of three, a "+1" over each.
    const auto pickup = Material::Create(ShaderKind::Lit, Color(0.16f, 0.55f, 1.0f, 1));
    for (int i = 0; i < 40; ++i) {
        const float z = 15.0f + static_cast<float>(i) * 7.5f;
        for (int k = -1; k <= 1; ++k) {
            const Vec3 p(static_cast<float>(k) * 2.2f, 0.6f, z);
            add(cone, pickup, p, Vec3(0.9f, 0.5f, 0.9f), Vec3(180, 0, 0));
            label("+1", p + Vec3(0, 0.9f, 0), 0.5f, Color(0.1f, 0.12f, 0.25f, 1));
        }
    }
    // Enemies with their rings and numbers, obstacles and side decorations.
    const auto enemy = Material::Create(ShaderKind::Lit, Color(0.9f, 0.18f, 0.16f, 1));
    const auto ring = Material::Create(ShaderKind::Lit, Color(0.25f, 0.02f, 0.02f, 1));
    const auto obstacle = Material::Create(ShaderKind::Lit, Color(0.55f, 0.58f, 0.64f, 1));
    for (int i = 0; i < 12; ++i) {
        const float z = 40.0f + static_cast<float>(i) * 30.0f;
        const Vec3 p(static_cast<float>(i % 3 - 1) * 2.0f, 0.8f, z);
        add(sphere, enemy, p, Vec3(1.5f));
        add(torus, ring, p, Vec3(1.6f), Vec3(0, 0, 90));
        label(std::to_string(5 + i * 3), p + Vec3(0, 1.5f, 0), 0.8f, Color(0.1f, 0.12f, 0.25f, 1));
        add(box, obstacle, Vec3(static_cast<float>(i % 2 ? 2.5f : -2.5f), 0.5f, z + 12), Vec3(1.2f, 1, 1.2f));
        add(cone, obstacle, Vec3(static_cast<float>(i % 2 ? -7.5f : 7.5f), 1, z + 5), Vec3(1.5f, 2, 1.5f));
        add(sphere, side, Vec3(static_cast<float>(i % 2 ? 9.0f : -9.0f), 1.5f, z + 20), Vec3(2.0f));
    }
    // The wall of blocks after the road, one colour per row, and coins beside it.
    for (int row = 0; row < 20; ++row) {
        const auto mat = Material::Create(
            ShaderKind::Lit,
            Color(1.0f - 0.03f * static_cast<float>(row), 0.3f + 0.03f * static_cast<float>(row), 0.3f, 1));
        for (int k = 0; k < 4; ++k)
            add(box, mat,
                Vec3(static_cast<float>(k) * 2.0f - 3.0f, 1.0f, 380.0f + 8.0f * static_cast<float>(row)),
                Vec3(1.9f, 2, 1));
    }
    const auto coin = Material::Create(ShaderKind::Lit, Color(1, 0.78f, 0.1f, 1));
    for (int i = 0; i < 54; ++i)
        add(cylinder, coin,
            Vec3(static_cast<float>(i % 3) * 2.0f - 2.0f, 1, 400.0f + 3.0f * static_cast<float>(i / 3)),
            Vec3(1, 0.15f, 1), Vec3(90, 0, 0));

    // Heads-up interface: a settings button, the level pill and the money counter with its text.
    ui.screenWidth = width;
    ui.screenHeight = height;
    ui.quads.clear();
    const float W = static_cast<float>(width);
    ui.quads.push_back(Rect(W * 0.03f, 40, 55, 55, Color(0.35f, 0.4f, 0.55f, 0.9f)));
    ui.quads.push_back(Rect(W * 0.03f, 100, 55, 55, Color(1, 1, 1, 1)));
    ui.quads.push_back(Rect(W * 0.31f, 36, W * 0.32f, 58, Color(0.3f, 0.35f, 0.5f, 0.85f)));
    ui.quads.push_back(Rect(W * 0.69f, 38, W * 0.28f, 54, Color(0.3f, 0.35f, 0.5f, 0.85f)));
    ui.quads.push_back(Rect(W * 0.70f, 42, 46, 46, Color(1, 0.6f, 0.1f, 1)));
    const auto& shaped = renderer.TextShaper().Shape("Level 1", 1);
    for (const ShapedGlyph& g : shaped.quads)
        ui.quads.push_back(Rect(W * 0.38f + g.min.x * 26, 52, (g.max.x - g.min.x) * 26, 26, Colors::White,
                                shaped.pages.front(), g.uvMin, g.uvMax));
    return scene;
}

}  // namespace Engine::BenchScene
