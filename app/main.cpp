#include <CLI/CLI.hpp>
#include <iostream>

#include "app/HeadlessDemo.h"
#include "engine/storage/DataFolder.h"

int main(int argc, char** argv) {
    CLI::App cli{"Vantor Roll"};
    int frames = 600;
    uint32_t seed = 1;
    std::string dataDir;
    bool headless = false;
    cli.add_option("--frames", frames, "Frames to run headless (1/60 s each)")
        ->check(CLI::Range(1, 10000000));
    cli.add_option("--seed", seed, "Seed of the random source");
    cli.add_option("--data-dir", dataDir, "Folder for saves and preferences");
    cli.add_flag("--headless", headless, "Run without a window");
    CLI11_PARSE(cli, argc, argv);

    if (!dataDir.empty()) Engine::DataFolder::SetOverride(dataDir);
    // The windowed game arrives with the renderer; until then every run is the headless demo.
    App::RunHeadlessDemo(frames, seed, std::cout);
    return 0;
}
