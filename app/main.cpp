/*
 * Reads the command line and hands over to one mode of the program. The data and asset folders are
 * set first, since what follows reads from them; the engine demo then leaves before the shipped
 * data is checked, and the other modes start only once that check passes. Of these, validation
 * comes first, then replay, simulation, recording and the benchmark, so when several are given the
 * earlier one wins. What remains is ordinary play, in a window when possible and headless
 * otherwise.
 */
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "app/Bench.h"
#include "app/DemoScene.h"
#include "app/GameProgram.h"
#include "app/Replay.h"
#include "app/Simulate.h"
#include "app/WindowRun.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "engine/platform/Heap.h"
#include "engine/storage/Assets.h"
#include "engine/storage/DataFolder.h"
#include "services/ads/AdScript.h"

namespace {

// Looks for an X11 or a Wayland display. A variable that is set but empty counts as no display.
bool HasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The engine's own demo, without the game: lifecycle, routines and tweens at work, printed.
int RunEngineDemo(int frames, uint32_t seed) {
    // Seeded before the world and the scene are built, so whatever they draw from the random
    // source while being set up follows the seed too.
    Engine::Random::InitState(seed);
    Engine::World world;
    App::DemoScene demo(world, App::DemoOptions{&std::cout});
    world.RunFrames(frames, 1.0f / 60.0f);
    const App::DemoResult r = demo.Result();
    std::cout << "demo: " << r.frames << " frames, " << r.spawned << " pickups spawned, " << r.collected
              << " collected, level " << r.level << ", seed " << seed << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any thread starts: the rasteriser's drawing threads would each get a heap arena.
    Engine::Heap::LimitArenas();
    CLI::App cli{"Vantor Roll"};
    App::RunOptions run;
    std::string dataDir;
    std::string assetsDir;
    std::string remoteConfig;
    bool headless = false;
    bool demo = false;
    bool validateLevels = false;
    bool bench = false;
    std::string recordFile;
    std::string replayFile;
    cli.add_option("--frames", run.frames, "Stop after this many frames (1/60 s each; 0: no limit)")
        ->check(CLI::Range(0, 100000000));
    cli.add_option("--runs", run.runs,
                   "Stop once the built-in player has finished this many levels (headless default: 1)")
        ->check(CLI::Range(0, 100000));
    cli.add_option("--seed", run.seed, "Seed of the random source");
    cli.add_option("--data-dir", dataDir, "Folder for saves, preferences and reports");
    cli.add_option("--assets", assetsDir, "Folder of the shipped data (levels, fonts, ball settings)");
    cli.add_option("--remote-config", remoteConfig, "A JSON file of remote configuration values");
    cli.add_option("--remote", run.game.remoteOverrides, "A remote value as KEY=VALUE (repeatable)");
    cli.add_flag("--headless", headless,
                 "Play without a window, with the built-in player (the default without a display)");
    cli.add_option("--level", run.game.level, "Play only this level (1 = the first), without saving progress")
        ->check(CLI::Range(1, 100000));
    cli.add_flag("--validate-levels", validateLevels,
                 "Check the shipped levels, ball settings and upgrades, print the result, quit");
    cli.add_flag("--demo", demo,
                 "Run the engine's headless demo scene instead of the game and print what it did");
    cli.add_flag("--autoplay", run.autoplay, "In a window, let the built-in player steer");
    // The allowed words are checked here because the functions that later turn them into policies
    // fall back to a default for a word they don't know.
    cli.add_option("--autoplay-shop", run.autoplayShop,
                   "What the built-in player buys before a run: none, or the cheapest costume on sale and start "
                   "upgrades it can pay for (default)")
        ->check(CLI::IsMember({"none", "cheapest"}));
    cli.add_option("--autoplay-offers", run.autoplayOffers,
                   "How the built-in player answers popups and offers: decline every one, accept-free (what "
                   "needs no advert; the default), or accept-all (rewarded adverts too)")
        ->check(CLI::IsMember({"decline", "accept-free", "accept-all"}));
    cli.add_option("--ads", run.game.ads,
                   "How the simulated adverts behave, as KEY=VALUE,...: fill (chance a load finds an advert, "
                   "default 0.9), fail (chance a loaded advert fails to play, 0.05), skip (chance the built-in "
                   "player closes an advert early, 0), init, load, inter, rewarded (seconds: start-up delay, load "
                   "time, interstitial and rewarded length; 1, 2, 5, 10), seed; e.g. fill=0.8,fail=0.1,skip=0.2")
        ->check([](const std::string& text) {
            // CLI11 takes an empty string as "accepted" and anything else as the message to show.
            // The text is parsed here only to test it; the parsed result is dropped and the game
            // options keep the text itself.
            std::string error;
            return Services::AdScript::Parse(text, {}, error) ? std::string() : error;
        });
    cli.add_option(
           "--autoplay-skill", run.autoplaySkill,
           "How well the built-in player steers: cautious (reacts 0.25 s late, aims up to 0.7 m off), "
           "normal (0.1 s, 0.3 m) or expert (at once and exactly; the default)")
        ->check(CLI::IsMember({"cautious", "normal", "expert"}));
    // Stays 0 unless the option is given, as the range starts at 1; the test further down relies
    // on that to tell whether a simulation was asked for.
    int simulate = 0;
    cli.add_option(
           "--simulate", simulate,
           "Play N runs of every shipped level with the built-in player at seeds 1 to N, on every core "
           "this process may use, and print per level: win rate, mean final ball level, mean money, "
           "mean seconds; with --level, that level only")
        ->check(CLI::Range(1, 1000000));
    cli.add_flag("--bench", bench,
                 "Measure the game: every level simulated headless, memory, and (unless --headless) the "
                 "window's start-up and frame time; print the figures");
    cli.add_option("--width", run.width, "Window width in pixels")->check(CLI::Range(120, 8192));
    cli.add_option("--height", run.height, "Window height in pixels")->check(CLI::Range(120, 8192));
    cli.add_option("--screenshot", run.screenshot,
                   "Play --frames frames offscreen, save the last as PNG, quit");
    cli.add_option("--screen", run.game.screen,
                   "Open a screen by itself once the first level waits on its start panel (store: the "
                   "cosmetics store; settings: the settings panel the gear opens), e.g. for --screenshot")
        ->check(CLI::IsMember({"store", "settings"}));
    cli.add_option(
        "--record", recordFile,
        "Play headless with the built-in player and keep the run (seed, options, every input with its "
        "frame) in FILE");
    cli.add_option("--replay", replayFile,
                   "Play a run kept with --record back headless, print its end line and whether it matches");
    // This macro returns from main itself, after printing, on a bad option or on --help, so
    // nothing below runs in those cases.
    CLI11_PARSE(cli, argc, argv);

    // Measuring must not play into the player's own save.
    const bool benchData = bench && dataDir.empty();
    // The flag was worked out before dataDir is filled in here, so it still tells a temporary
    // folder from one the user named. The process id in the name keeps two benchmarks running at
    // once out of each other's saves.
    if (benchData)
        dataDir = (std::filesystem::temp_directory_path() / ("vantor-roll-bench-" + std::to_string(getpid())))
                      .string();
    if (!dataDir.empty()) Engine::DataFolder::SetOverride(dataDir);
    if (!assetsDir.empty()) Engine::Assets::SetRoot(assetsDir);
    if (!remoteConfig.empty()) run.game.remoteConfig = remoteConfig;
    // Leaves before the content check, so the demo runs even where the shipped levels are damaged
    // or absent. Without a frame count it plays 600 frames, 10 s of game time.
    if (demo) return RunEngineDemo(run.frames > 0 ? run.frames : 600, run.seed);

    // A damaged level set or ball settings file stops the game here, not in the middle of a run.
    const auto problems = App::GameProgram::CheckContent();
    // Every problem found is listed before quitting, so a broken data set can be mended in one go.
    if (!problems.empty()) {
        std::cerr << "Vantor Roll cannot start: the shipped data has " << problems.size() << " problem(s):\n";
        for (const auto& p : problems) std::cerr << "  " << p << "\n";
        return 1;
    }
    // Reaching this point already means the check above found nothing, so there is no more to
    // test.
    if (validateLevels) {
        std::cout << "levels, ball settings, upgrades and cosmetics are valid\n";
        return 0;
    }
    // The upper bound can't be part of the option's own range: the count comes from the shipped
    // data, whose folder is known only after parsing. With 40 levels, --level 41 passes the parser
    // and is turned away here.
    const int levelCount = App::GameProgram::ShippedLevelCount();
    if (run.game.level > levelCount) {
        std::cerr << "--level " << run.game.level << ": there are " << levelCount << " levels (1 to "
                  << levelCount << ")\n";
        return 1;
    }
    // Only the file is passed on: the seed and options of a replay come from the recording, not
    // from this command line.
    if (!replayFile.empty()) return App::ReplayHeadless(replayFile, std::cout);
    if (simulate > 0) {
        App::SimulationOptions sim;
        // The whole set of run options goes along, so --level narrows the simulation to one level
        // and the shop policy applies to each run.
        sim.run = run;
        sim.runsPerLevel = simulate;
        App::ParseSkill(run.autoplaySkill, sim.skill);
        return App::RunSimulate(sim, std::cout);
    }
    if (!recordFile.empty()) return App::RecordHeadless(run, recordFile);
    if (bench) {
        // With --headless the window part of the measurement is left out.
        const int code = App::RunBench(run, !headless);
        std::error_code ignored;
        // Only the temporary folder made above is deleted, never one given with --data-dir. A
        // failed removal is ignored so that the exit code stays the benchmark's own.
        if (benchData) std::filesystem::remove_all(dataDir, ignored);
        return code;
    }

    // A screenshot goes through the window code even without a display, because it can be drawn
    // offscreen. An explicit --headless overrides both.
    if (!headless && (HasDisplay() || !run.screenshot.empty())) {
        const int code = App::RunWindow(run);
        // Only code 2, no window or renderer, falls through to headless play. Any other result is
        // final, such as 1 for a picture that could not be saved.
        if (code != 2) return code;
        std::cout << "no window could be opened: playing headless with the built-in player\n";
    } else if (!headless) {
        std::cout << "no display: playing headless with the built-in player\n";
    }
    // Reached in three ways: --headless was given, there is no display, or the window could not be
    // opened.
    return App::RunHeadless(run);
}
