/*
 * Fills a caller's world and interface draw list with the same objects and quads on each call, and
 * returns the camera that looks at them. Fog, sky and ambient light go to the current render
 * settings, the objects to the world, and the quads to the draw list in pixels of the given size.
 * No value here comes from a clock or random source, so a frame can be compared byte for byte with
 * a stored picture. The screenshot tests also count batches, instances, glyphs and quads, so an
 * added or shared object can change those numbers too.
 */
#pragma once

#include <memory>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RoadMeshBuilder.h"
#include "engine/render/WorldLabel.h"
#include "engine/ui/UiDrawList.h"

namespace Engine::RenderTestScene {

// A fixed scene touching every path of the renderer: lit primitives, an unlit and a transparent
// material, a two-slot road, fog, the gradient sky, a label, and interface quads (flat, textured,
// clipped). Shared by the screenshot test and the benchmark so both exercise the same code.
inline Camera* Build(World& world, UiDrawList& ui, int width, int height) {
    // The settings live outside the world, so a fresh world alone would not drop what an earlier
    // scene left in them.
    RenderSettings::Reset();
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogColor = Color(0.62f, 0.83f, 1.0f, 1.0f);
    rs.fogStartDistance = 8.0f;
    rs.fogEndDistance = 40.0f;
    rs.skybox = Material::CreateSkybox(Color(0.25f, 0.45f, 0.9f, 1), Color(0.62f, 0.83f, 1.0f, 1),
                                       Color(0.9f, 0.85f, 0.8f, 1), 0.8f);
    rs.ambientLight = Color(0.35f, 0.35f, 0.4f, 1);

    GameObject* camGo = world.CreateObject("Main Camera");
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->fieldOfView = 60;
    // With the 22 degree downward pitch, the middle of the view meets y = 0 near z = -9 + 5 /
    // tan(22°), about 3.4, between the two rows of props.
    camGo->GetTransform().SetPosition(Vec3(0, 5, -9));
    camGo->GetTransform().SetEulerAngles(Vec3(22, 0, 0));

    GameObject* sun = world.CreateObject("Sun");
    sun->AddComponent<Light>(Color(1, 0.96f, 0.9f, 1), 1.0f);
    sun->GetTransform().SetEulerAngles(Vec3(50, -30, 0));

    auto ground = Material::Create(ShaderKind::Lit, Color(0.55f, 0.75f, 0.45f, 1));
    GameObject* plane = world.CreateObject("Ground");
    plane->AddComponent<MeshRenderer>(Primitives::Plane(60, 4), ground);
    // Kept 0.1 below the road surface at y = -0.5, so the two never share a plane and compete for
    // the same pixels.
    plane->GetTransform().SetPosition(Vec3(0, -0.6f, 20));

    struct Prop {
        MeshPtr mesh;
        Vec3 position;
        Color color;
    };
    const std::vector<Prop> props = {
        {Primitives::Sphere(), Vec3(-2.5f, 0, 0), Color(0.9f, 0.2f, 0.2f, 1)},
        {Primitives::Box(), Vec3(0, 0, 0), Color(0.2f, 0.5f, 0.9f, 1)},
        {Primitives::Cylinder(0.4f, 1.2f), Vec3(2.5f, 0, 0), Color(0.95f, 0.8f, 0.2f, 1)},
        {Primitives::Capsule(0.4f, 1.4f), Vec3(-2.5f, 0.2f, 4), Color(0.6f, 0.3f, 0.8f, 1)},
        {Primitives::Cone(0.6f, 1.2f), Vec3(0, 0, 4), Color(0.95f, 0.5f, 0.1f, 1)},
        {Primitives::Torus(0.6f, 0.2f), Vec3(2.5f, 0.2f, 4), Color(0.2f, 0.8f, 0.7f, 1)},
    };
    for (const Prop& p : props) {
        GameObject* go = world.CreateObject(p.mesh->name);
        // A material of its own keeps each prop in a separate batch; the tests count six for
        // these.
        go->AddComponent<MeshRenderer>(p.mesh, Material::Create(ShaderKind::Lit, p.color));
        go->GetTransform().SetPosition(p.position);
        go->GetTransform().SetEulerAngles(Vec3(0, 25, 0));
    }
    // Twenty cubes sharing a material and mesh: one instanced batch, tinted one by one.
    auto cube = Primitives::Box(Vec3(0.5f));
    auto shared = Material::Create(ShaderKind::Lit, Colors::White);
    for (int i = 0; i < 20; ++i) {
        GameObject* go = world.CreateObject("Cube");
        auto* mr = go->AddComponent<MeshRenderer>(cube, shared);
        // The tint belongs to the renderer, not the material, so the cubes still share one batch.
        // It runs from (0.3, 0.9, 0.5) at i = 0 to (0.965, 0.33, 0.5) at i = 19.
        mr->SetInstanceColor(
            Color(0.3f + 0.035f * static_cast<float>(i), 0.9f - 0.03f * static_cast<float>(i), 0.5f, 1));
        go->GetTransform().SetPosition(
            Vec3(-4.75f + 0.5f * static_cast<float>(i), -0.35f, 9.0f + static_cast<float>(i)));
    }
    auto glow = Material::Create(ShaderKind::Unlit, Color(1, 1, 1, 1));
    GameObject* unlit = world.CreateObject("Unlit");
    unlit->AddComponent<MeshRenderer>(Primitives::Sphere(0.3f), glow);
    unlit->GetTransform().SetPosition(Vec3(0, 1.6f, 2));
    auto glass = Material::Create(ShaderKind::Transparent, Color(0.3f, 0.9f, 1.0f, 0.45f));
    GameObject* transparent = world.CreateObject("Glass");
    transparent->AddComponent<MeshRenderer>(Primitives::Box(Vec3(1.4f, 1.4f, 0.2f)), glass);
    // Nearer the camera than the props at z = 0, so there is opaque scene behind the glass to
    // blend with.
    transparent->GetTransform().SetPosition(Vec3(-1.2f, 0.4f, -2.0f));

    std::vector<RoadFrame> frames;
    // Twenty-one frames two units apart, z = -4 to 36 before the object's own offset of 14. The
    // slight sine sway keeps the road from being one straight run.
    for (int i = 0; i <= 20; ++i) {
        const float z = -4.0f + 2.0f * static_cast<float>(i);
        frames.push_back({Vec3(0.2f * std::sin(z * 0.15f), -0.5f, z), Vec3(1, 0, 0), Vec3(0, 1, 0), 3.0f});
    }
    GameObject* road = world.CreateObject("Road");
    auto* rr = road->AddComponent<MeshRenderer>();
    rr->SetMesh(RoadMeshBuilder().Build(frames));
    // Slot order follows the builder's submeshes: the surface first, then the kerbs and sides.
    // Each slot counts as its own batch.
    rr->SetMaterials({Material::Create(ShaderKind::Lit, Color(0.96f, 0.95f, 0.92f, 1)),
                      Material::Create(ShaderKind::Lit, Color(0.9f, 0.3f, 0.35f, 1))});
    road->GetTransform().SetPosition(Vec3(0, 0, 14));

    GameObject* label = world.CreateObject("Label");
    auto* wl = label->AddComponent<WorldLabel>("LV 12", 0.8f, Color(1, 1, 1, 1));
    wl->billboard = true;
    label->GetTransform().SetPosition(Vec3(0, 1.5f, 0));

    ui.screenWidth = width;
    ui.screenHeight = height;
    // Emptied first so that a reused list ends with just the three quads below.
    ui.quads.clear();
    // Corners run from the top left through top right and bottom right to bottom left, and the uvs
    // follow the same order. The clip is x, y, width, height.
    auto rect = [](float x, float y, float w, float h, Color c, ImagePtr tex = nullptr, Vec4 clip = Vec4(0)) {
        UiQuad q;
        q.corners[0] = Vec2(x, y);
        q.corners[1] = Vec2(x + w, y);
        q.corners[2] = Vec2(x + w, y + h);
        q.corners[3] = Vec2(x, y + h);
        q.uv[0] = Vec2(0, 0);
        q.uv[1] = Vec2(1, 0);
        q.uv[2] = Vec2(1, 1);
        q.uv[3] = Vec2(0, 1);
        q.color = c;
        q.texture = std::move(tex);
        q.clip = clip;
        return q;
    };
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    ui.quads.push_back(rect(0, 0, W, H * 0.08f, Color(0, 0, 0, 0.45f)));
    auto checker = std::make_shared<Image>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            uint8_t* p = checker->At(x, y);
            // Halving the coordinates gives cells of 2x2 pixels: (2, 0) sums to 1 and is dark, (2,
            // 2) sums to 2 and is bright.
            const bool on = ((x / 2) + (y / 2)) % 2 == 0;
            p[0] = on ? 255 : 40;
            p[1] = on ? 200 : 40;
            p[2] = on ? 40 : 40;
            p[3] = 255;
        }
    // Comes after the last pixel write, as it marks the image as changed for the renderer.
    checker->Touch();
    // Both sides derive from the width to keep the picture square: 67.5 pixels each way at a width
    // of 270.
    ui.quads.push_back(rect(W * 0.05f, H * 0.86f, W * 0.25f, W * 0.25f, Colors::White, checker));
    // Clipped to its left half.
    ui.quads.push_back(rect(W * 0.6f, H * 0.86f, W * 0.3f, H * 0.06f, Color(1, 0.4f, 0.2f, 0.9f), nullptr,
                            Vec4(W * 0.6f, H * 0.86f, W * 0.15f, H * 0.06f)));
    return cam;
}

}  // namespace Engine::RenderTestScene
