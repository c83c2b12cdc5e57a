// Frame cost on this machine's GL (Mesa llvmpipe, offscreen with no DISPLAY): a busy screen of
// 1,000 lit primitives, 100 world labels and an interface covering it, and a frame of play on a
// level-shaped road scene. Mesa's rasteriser uses a thread per core; LP_NUM_THREADS=0 measures all
// the work on one thread, `taskset -c 0,1` a two-core machine.
//   bench_render --benchmark_min_time=3
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/render/RoadScene.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldLabel.h"
#include "engine/ui/UiDrawList.h"

namespace Engine {
namespace {

// Corners go round the rectangle from (x, y): along the width, down the height and back. The uv
// array must follow the same order, so corners 1 and 3 mix one coordinate from each of uv0 and
// uv1.
UiQuad Rect(float x, float y, float w, float h, Color c, ImagePtr tex = nullptr, Vec2 uv0 = Vec2(0),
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

// Fills the world with props and labels and the draw list with interface quads. The renderer must
// exist already, because the button text is shaped with its text shaper.
void BuildScene(World& world, UiDrawList& ui, Renderer& renderer, int width, int height) {
    // The settings are shared by the whole process, so values left by an earlier benchmark must go
    // before the fog and sky are set.
    RenderSettings::Reset();
    RenderSettings& rs = RenderSettings::Current();
    rs.fog = true;
    rs.fogStartDistance = 20;
    rs.fogEndDistance = 90;
    rs.skybox = Material::CreateSkybox(Color(0.3f, 0.5f, 0.9f, 1), Color(0.7f, 0.85f, 1, 1),
                                       Color(0.8f, 0.8f, 0.8f, 1));

    GameObject* camGo = world.CreateObject("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->AddComponent<Camera>();
    camGo->GetTransform().SetPosition(Vec3(0, 8, -12));
    camGo->GetTransform().SetEulerAngles(Vec3(25, 0, 0));
    world.CreateObject("Sun")->AddComponent<Light>()->GetTransform().SetEulerAngles(Vec3(50, -30, 0));

    const std::vector<MeshPtr> meshes = {Primitives::Box(), Primitives::Sphere(),
                                         Primitives::Cylinder(0.4f, 1), Primitives::Capsule(0.3f, 1),
                                         Primitives::Cone()};
    std::vector<MaterialPtr> mats;
    for (int i = 0; i < 4; ++i)
        mats.push_back(Material::Create(ShaderKind::Lit, Color(0.3f + 0.2f * static_cast<float>(i), 0.6f,
                                                               0.9f - 0.2f * static_cast<float>(i), 1)));
    for (int i = 0; i < 1000; ++i) {
        GameObject* go = world.CreateObject("Prop");
        // The mesh changes with every prop and the material with every fifth: prop 7 gets mesh 2
        // and material 1. The pattern repeats after 20 props, so each of the 20 mesh and material
        // pairs is used by 50 props.
        auto* mr = go->AddComponent<MeshRenderer>(meshes[static_cast<size_t>(i) % meshes.size()],
                                                  mats[static_cast<size_t>(i / 5) % mats.size()]);
        // Green falls from 1 to about 0.5 over the props, giving each its own colour without a
        // material of its own.
        mr->SetInstanceColor(Color(1, 1 - 0.0005f * static_cast<float>(i), 1, 1));
        // Ten columns by a hundred rows. The last row is at z = 118.8, more than 130 m ahead of
        // the camera at z = -12, so the far rows lie past the fog's end at 90.
        const float x = static_cast<float>(i % 10) - 4.5f, z = static_cast<float>(i / 10) * 1.2f;
        go->GetTransform().SetPosition(Vec3(x * 1.3f, 0, z));
        go->GetTransform().SetEulerAngles(Vec3(0, static_cast<float>(i * 7 % 360), 0));
    }
    for (int i = 0; i < 100; ++i) {
        GameObject* go = world.CreateObject("Label");
        // Since 37 shares no factor with 1000, the hundred labels all show different numbers, of
        // one to three digits.
        auto* label = go->AddComponent<WorldLabel>(std::to_string(i * 37 % 1000), 0.6f, Colors::White);
        label->billboard = true;
        // Labels use the props' column spacing, -5.85 to 5.85, and stand over every tenth row of
        // props: 10 rows of 1.2 make 12.
        go->GetTransform().SetPosition(
            Vec3(static_cast<float>(i % 10) * 1.3f - 5.85f, 1.2f, static_cast<float>(i / 10) * 12.0f));
    }

    // A full-screen interface: a tinted backdrop, a grid of buttons and a line of text per button.
    ui.screenWidth = width;
    ui.screenHeight = height;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    // Quads are appended back to front: the backdrop, then each button followed by its text.
    ui.quads.push_back(Rect(0, 0, W, H, Color(0, 0, 0, 0.25f)));
    // Shaped once and reused for all 30 buttons, so shaping is not part of the interface's cost
    // here.
    const auto& shaped = renderer.TextShaper().Shape("BUY 250", 1);
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Columns start at 0.05, 0.36 and 0.67 of the width and are 0.28 wide, leaving equal
            // margins of 0.05 at both sides.
            const float x = W * (0.05f + 0.31f * static_cast<float>(col)),
                        y = H * (0.1f + 0.085f * static_cast<float>(row));
            const float bw = W * 0.28f, bh = H * 0.07f;
            ui.quads.push_back(Rect(x, y, bw, bh, Color(1, 0.6f, 0.2f, 0.9f)));
            // Scales the shaped glyph coordinates to pixels. At a height of 1170 a button is 81.9
            // high and px is 32.76. Shaping supplies the horizontal extents only; each glyph quad
            // is px high.
            const float px = bh * 0.4f;
            for (const ShapedGlyph& g : shaped.quads)
                ui.quads.push_back(Rect(x + bw * 0.1f + g.min.x * px, y + bh * 0.3f, (g.max.x - g.min.x) * px,
                                        px, Colors::White, shaped.pages.front(), g.uvMin, g.uvMax));
        }
    }
}

// Builds the platform, scene and renderer outside the timing, then measures the world's frame, the
// renderer's Finish and the buffer swap together.
void BM_Frame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    PlatformConfig config;
    config.window.width = width;
    config.window.height = height;
    config.window.fitToDisplay = false;
    // With vsync on, the swap could wait for the display and the time would show its refresh rate
    // instead of the work.
    config.window.vsync = false;
    std::string why;
    auto platform = CreatePlatform(config, &why);
    // A platform can come back without GL, so both are checked before the pointer is used; the
    // benchmark is then reported as skipped with the reason.
    if (!platform || !platform->Gl()) {
        state.SkipWithError(("no GL: " + why).c_str());
        return;
    }
    {
        // The inner scope destroys the world and its renderer while the platform that owns the GL
        // object is still alive, and before the settings are reset.
        World world;
        auto& renderer = world.AddSystem<Renderer>(*platform->Gl());
        UiDrawList ui;
        renderer.SetUiDrawList(&ui);
        BuildScene(world, ui, renderer, width, height);
        world.Frame(1.0f / 60.0f);  // uploads
        renderer.Finish();
        for (auto _ : state) {
            world.Frame(1.0f / 60.0f);
            renderer.Finish();
            platform->Gl()->SwapBuffers();
        }
        // These figures describe the last frame drawn, not a sum over the iterations.
        const auto& s = renderer.LastFrameStats();
        state.counters["draws"] = s.drawCalls;
        state.counters["instances"] = s.instances;
        state.counters["glyphs"] = s.labelGlyphs;
        state.counters["uiQuads"] = s.uiQuads;
        state.counters["triangles"] = static_cast<double>(s.triangles);
        state.SetLabel(platform->Gl()->Description());
    }
    RenderSettings::Reset();
}
// Wall time is reported because the rasteriser's threads do work that the main thread's CPU time
// would miss. The second size has four times the pixels of the first.
BENCHMARK(BM_Frame)->Args({540, 1170})->Args({1080, 2340})->Unit(benchmark::kMillisecond)->UseRealTime();

// A frame of play: the road scene of RoadScene.h with the ball 30 m down the road.
//   bench_render --benchmark_filter=RoadScene
void BM_RoadSceneFrame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    PlatformConfig config;
    config.window.width = width;
    config.window.height = height;
    config.window.fitToDisplay = false;
    config.window.vsync = false;
    std::string why;
    auto platform = CreatePlatform(config, &why);
    if (!platform || !platform->Gl()) {
        state.SkipWithError(("no GL: " + why).c_str());
        return;
    }
    {
        World world;
        auto& renderer = world.AddSystem<Renderer>(*platform->Gl());
        UiDrawList ui;
        renderer.SetUiDrawList(&ui);
        // The ball stays at this fixed distance for the whole run, whatever number of iterations
        // is chosen.
        BenchScene::BuildRoadScene(world, ui, renderer, width, height, 30.0f);
        world.Frame(1.0f / 60.0f);  // uploads
        renderer.Finish();
        for (auto _ : state) {
            world.Frame(1.0f / 60.0f);
            renderer.Finish();
            platform->Gl()->SwapBuffers();
        }
        // To look at what was measured: VANTOR_BENCH_SCREENSHOT=/tmp/road.png bench_render ...
        if (const char* shot = std::getenv("VANTOR_BENCH_SCREENSHOT")) {
            // Drawn after the timed loop, so it adds nothing to the measurement. When a screenshot
            // is asked for, the counters below come from this extra frame.
            world.Frame(1.0f / 60.0f);
            SavePng(shot, renderer.Screenshot());
        }
        const auto& s = renderer.LastFrameStats();
        state.counters["draws"] = s.drawCalls;
        state.counters["instances"] = s.instances;
        state.counters["culled"] = s.culled;
        state.counters["glyphs"] = s.labelGlyphs;
        state.counters["triangles"] = static_cast<double>(s.triangles);
    }
    // Clears the process-wide settings so that the next benchmark does not inherit this scene's.
    RenderSettings::Reset();
}
BENCHMARK(BM_RoadSceneFrame)->Args({540, 1170})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace Engine
