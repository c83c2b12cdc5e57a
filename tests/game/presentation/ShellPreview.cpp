// Renders the shell's screens to PNG files for a look by eye:
//   game_presentation_preview <out-dir>
// Each screen at a small portrait phone (540 x 1170) and a landscape window (1280 x 720).
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/presentation/ShellPrefabs.h"
#include "game/presentation/UIManager.h"

namespace {

// One picture to take. The name becomes the first part of the PNG's file name, and an empty
// prepare leaves the prefab as it was instantiated.
struct Shot {
    std::string name;
    const char* prefab;
    std::function<void(Engine::GameObject&)> prepare;
};

// Builds a platform and a world for this one picture, so each shot starts from newly created
// objects at its own window size. Returns false when there is no GL or when the PNG cannot be
// saved; the caller counts these.
bool Render(const std::string& outDir, int w, int h, const Shot& shot) {
    Engine::PlatformConfig config;
    config.window.width = w;
    config.window.height = h;
    config.window.fitToDisplay = false;
    config.window.resizable = false;
    config.window.vsync = false;
    std::string why;
    auto platform = Engine::CreatePlatform(config, &why);
    if (!platform || !platform->Gl()) {
        std::fprintf(stderr, "no GL: %s\n", why.c_str());
        return false;
    }
    bool ok = false;
    {
        // The world holds a renderer built on the platform's GL, so this block ends it while the
        // platform is still alive.
        Engine::World world;
        auto& ui = world.System<Engine::Ui::UiSystem>();
        ui.SetScreenSize(w, h);
        std::string error;
        ui.LoadFonts(VANTOR_FONTS_DIR, &error);
        auto& renderer = world.AddSystem<Engine::Renderer>(*platform->Gl());
        renderer.SetUiDrawList(&ui.DrawList());
        world.CreateObject("Camera")->AddComponent<Engine::Camera>();
        Game::ShellPrefabs::Register();
        Engine::GameObject* root = Engine::Instantiate(shot.prefab);
        if (shot.prepare) shot.prepare(*root);
        // 40 frames at 1/60 s are about 0.67 s of game time, which lets opening animations play
        // before the picture is taken.
        world.RunFrames(40, 1.0f / 60.0f);
        Engine::Image image = renderer.Screenshot();
        // For example "out", "win" and 540 by 1170 give out/win-540x1170.png.
        const std::string path = outDir + "/" + shot.name + "-" + std::to_string(w) + "x" + std::to_string(h) + ".png";
        ok = Engine::SavePng(path, image, &error);
        std::printf("%s %s\n", ok ? "wrote" : "failed", path.c_str());
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <out-dir>\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    // Initialises the screens before filling the labels with sample values. The component is used
    // unchecked, so this only suits prefabs with a UIManager on their root.
    auto ui = [](Engine::GameObject& root) -> Game::UIManager& {
        auto* m = root.GetComponent<Game::UIManager>();
        m->Initialize();
        m->SetLevelText("12");
        m->SetGameScoreText(1250);
        m->SetLevelScoreText(185);
        return *m;
    };
    const std::vector<Shot> shots = {
        {"ingame", Game::ShellPrefabs::GameCanvas, [&](Engine::GameObject& r) { ui(r).ShowInGameUI(); }},
        {"win", Game::ShellPrefabs::GameCanvas, [&](Engine::GameObject& r) { ui(r).ShowWinCase(); }},
        {"fail", Game::ShellPrefabs::GameCanvas, [&](Engine::GameObject& r) { ui(r).ShowFailCase(); }},
        {"pause", Game::ShellPrefabs::GameCanvas, [&](Engine::GameObject& r) { ui(r).OpenSettings(); }},
        {"logo", Game::ShellPrefabs::LogoCanvas, nullptr},
        {"loading", Game::ShellPrefabs::LoadingCanvas, nullptr},
    };
    int failures = 0;
    // Two sizes times six shots make 12 pictures. A failed one does not stop the rest, but it
    // turns the exit code to 1.
    for (const auto& size : {std::pair{540, 1170}, std::pair{1280, 720}})
        for (const Shot& s : shots) failures += Render(out, size.first, size.second, s) ? 0 : 1;
    return failures == 0 ? 0 : 1;
}
