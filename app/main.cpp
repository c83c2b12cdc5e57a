#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "app/DemoScene.h"
#include "app/WindowRun.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/storage/Assets.h"
#include "engine/storage/DataFolder.h"

namespace {

bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// Plays without a window, with the built-in steering, and prints what happened.
int RunHeadless(int frames, uint32_t seed) {
    Engine::Random::InitState(seed);
    Engine::World world;
    App::DemoScene demo(world, App::DemoOptions{false, &std::cout});
    world.RunFrames(frames, 1.0f / 60.0f);
    const App::DemoResult r = demo.Result();
    std::cout << "demo: " << r.frames << " frames, " << r.spawned << " pickups spawned, " << r.collected
              << " collected, level " << r.level << ", seed " << seed << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Vantor Roll"};
    int frames = 0;
    uint32_t seed = 1;
    std::string dataDir;
    std::string assetsDir;
    bool headless = false;
    App::WindowOptions window;
    cli.add_option("--frames", frames, "Frames to play (1/60 s each headless; 0 in a window: until closed)")
        ->check(CLI::Range(0, 100000000));
    cli.add_option("--seed", seed, "Seed of the random source");
    cli.add_option("--data-dir", dataDir, "Folder for saves and preferences");
    cli.add_option("--assets", assetsDir, "Folder of the shipped data (levels, fonts, sounds)");
    cli.add_flag("--headless", headless, "Play without a window (the default when there is no display)");
    cli.add_option("--width", window.width, "Window width in pixels")->check(CLI::Range(120, 8192));
    cli.add_option("--height", window.height, "Window height in pixels")->check(CLI::Range(120, 8192));
    cli.add_option("--screenshot", window.screenshot,
                   "Play --frames frames offscreen, save the last as PNG, quit");
    CLI11_PARSE(cli, argc, argv);

    if (!dataDir.empty()) Engine::DataFolder::SetOverride(dataDir);
    if (!assetsDir.empty()) Engine::Assets::SetRoot(assetsDir);

    if (!headless && (HasDisplay() || !window.screenshot.empty())) {
        window.frames = frames;
        window.seed = seed;
        const int code = App::RunWindow(window);
        if (code != 2) return code;
        std::cerr << "falling back to a headless run\n";
    }
    return RunHeadless(frames > 0 ? frames : 1800, seed);
}
