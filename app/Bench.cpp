/*
 * Measures how fast the game runs, in two parts: the shipped levels played one by one with logic
 * only, and a single level played in a real window with drawing and buffer swaps. The window part
 * normally runs first, in a forked child whose printed text comes back through a pipe and is held
 * until the level table is out. Both parts drive a GameSession by hand with a fixed step of 1/60
 * s, so the frame limits on the loops are amounts of simulated time, however long the frames
 * really take. Samples gather in FrameStats and are reduced to means, maxima and percentiles when
 * the report is printed.
 */
#include "app/Bench.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/GameSession.h"
#include "engine/platform/GlContext.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/time/Time.h"
#include "game/core/GameStateHandler.h"

namespace App {

using namespace Engine;
using Clock = std::chrono::steady_clock;

namespace {

// The steady clock never jumps when the system time is set, so a difference is always a real
// duration.
double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// Keeps every sample, because a percentile can't be had from running totals. With no samples each
// figure is 0, so a stage that never came up prints zeros. The samples needn't be milliseconds:
// draw calls per frame are gathered with it too.
struct FrameStats {
    std::vector<double> ms;
    void Add(double v) { ms.push_back(v); }
    double Mean() const { return ms.empty() ? 0 : std::accumulate(ms.begin(), ms.end(), 0.0) / ms.size(); }
    double Max() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    // Nearest-rank percentile, with p as a fraction from 0 to 1. Sorts a copy, so the samples stay
    // in the order they came. For 600 samples and p = 0.95 the index is 0.95 * 599 + 0.5 = 569.55,
    // cut to 569, the 570th smallest.
    double Percentile(double p) const {
        if (ms.empty()) return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * (sorted.size() - 1) + 0.5))];
    }
};

// The bonus section counts as part of the run. Without a state handler the answer is false, so the
// frame loops may ask at any moment.
bool InRun() {
    auto* state = VantorCore::GameStateHandler::Instance();
    if (!state) return false;
    const auto s = state->CurrentState();
    return s == VantorCore::GameState::InGame || s == VantorCore::GameState::Bonus;
}

bool IsBonus() {
    auto* state = VantorCore::GameStateHandler::Instance();
    return state && state->CurrentState() == VantorCore::GameState::Bonus;
}

// The time this thread has run, which other work on a busy machine does not inflate.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// A high-water mark: it doesn't fall when a session is freed, so each figure covers all that the
// process did before it.
double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Flushes after every call, so progress shows at once even when the output is a pipe. The values
// go straight to printf: they must match the format, and a std::string has to be passed as its
// c_str().
void Print(const char* format, auto... values) {
    std::printf(format, values...);
    std::fflush(stdout);
}

// Every shipped level, one run each, logic only.
void BenchLevels(const RunOptions& options) {
    const int count = GameProgram::ShippedLevelCount();
    Print("headless, logic only, one run of each level by the built-in player (seed %u)\n", options.seed);
    Print("  %-6s %-7s %7s %12s %12s %12s %12s\n", "level", "result", "frames", "run ms", "run cpu ms",
          "frame mean", "frame max");
    double longestMean = 0, longestMax = 0, longestSeconds = 0, slowestRun = 0;
    int longest = 0;
    for (int level = 1; level <= count; ++level) {
        SessionOptions s;
        s.game = options.game;
        s.game.level = level;
        s.game.soundLater = true;  // headless, as a headless run plays: no sounds are made
        s.seed = options.seed;
        s.autoplay = true;
        GameSession session(s, nullptr);
        session.Autoplayer()->fixedLevel = level;
        session.Start();
        FrameStats run;
        double cpu = 0;
        // Gives up after 36000 frames, ten simulated minutes. A level without a record by then is
        // listed as "unended".
        for (int frame = 0; frame < 60 * 60 * 10 && session.Autoplayer()->Runs().empty(); ++frame) {
            // Asked before the frame, so the frame that ends the run is still timed and the one
            // that starts it is not. Menu and end screen frames are played but left out of the
            // figures.
            const bool playing = InRun();
            const double c = ThreadCpuMs();
            const auto t = Clock::now();
            session.Frame(1.0f / 60.0f);
            if (playing) {
                run.Add(MsSince(t));
                cpu += ThreadCpuMs() - c;
            }
        }
        const double total = std::accumulate(run.ms.begin(), run.ms.end(), 0.0);
        const auto& runs = session.Autoplayer()->Runs();
        const char* result = runs.empty() ? "unended" : runs.front().won ? "won" : "failed";
        Print("  %-6d %-7s %7zu %12.1f %12.1f %12.4f %12.3f\n", level, result, run.ms.size(), total, cpu,
              run.Mean(), run.Max());
        // The longest level is chosen by simulated time, not by what it cost to compute. An
        // unended level counts as 0 seconds and so can't be chosen, though its total still
        // competes for the slowest level below.
        const double seconds = runs.empty() ? 0 : runs.front().seconds;
        if (seconds > longestSeconds) {
            longestSeconds = seconds;
            longest = level;
            longestMean = run.Mean();
            longestMax = run.Max();
        }
        slowestRun = std::max(slowestRun, total);
    }
    Print("  longest level: %d (%.1f s of play): %.4f ms per frame on average, %.3f ms at most\n", longest,
          longestSeconds, longestMean, longestMax);
    Print("  slowest whole level: %.1f ms\n", slowestRun);
    Print("  peak memory of the process so far: %.1f MB\n", PeakMegabytes());
}

// Adds up the threads' time, so it can exceed the wall clock: four threads busy for 5 ms count as
// 20 ms.
double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One measured window frame: its parts on the wall clock, and the processor time it cost (the
// main thread's, and every thread's: the software rasteriser draws on threads of its own).
struct WindowFrame {
    // Counts from 1 at the first frame drawn and runs on through the logo and loading screens, so
    // a number in the slowest list is not a position within the run.
    int index = 0;
    double logicMs = 0;    // events, logic and the draw calls
    double presentMs = 0;  // the swap, which waits for the rasteriser
    double mainCpuMs = 0;
    double allCpuMs = 0;
    Renderer::Stats draw;
    double TotalMs() const { return logicMs + presentMs; }
};

// The window build: how soon it draws, and how long a frame of play takes.
void BenchWindow(const RunOptions& options) {
    const auto start = Clock::now();
    const double startCpu = ProcessCpuMs();
    PlatformConfig config;
    config.window.width = options.width;
    config.window.height = options.height;
    config.window.fitToDisplay = false;
    // With vsync on, the swap would wait for the display, and the wait would hide what a frame
    // really costs.
    config.window.vsync = false;
    std::string error;
    std::unique_ptr<Platform> platform = CreatePlatform(config, &error);
    if (!platform || !platform->Gl()) {
        Print("window: none could be opened (%s); window figures skipped\n", error.c_str());
        return;
    }
    const double platformMs = MsSince(start);
    SessionOptions s;
    s.game = options.game;
    s.game.level = options.game.level > 0 ? options.game.level : 1;
    s.width = options.width;
    s.height = options.height;
    s.seed = options.seed;
    s.autoplay = true;
    // Declared after the platform so that it is destroyed first, since it is handed a bare pointer
    // to it.
    std::unique_ptr<GameSession> session;
    try {
        session = std::make_unique<GameSession>(s, platform.get());
    } catch (const std::exception& e) {
        Print("window: the renderer could not start (%s); window figures skipped\n", e.what());
        return;
    }
    session->Autoplayer()->fixedLevel = s.game.level;
    auto mark = Clock::now();
    session->Start();
    const double logoLoadMs = MsSince(mark);
    WindowFrame last;
    // Plays and presents one frame, leaving its measurements in `last`. The next call overwrites
    // them, so a frame that is needed later has to be copied.
    auto frame = [&] {
        const double cpu = ThreadCpuMs(), all = ProcessCpuMs();
        const auto t = Clock::now();
        platform->PollEvents();
        session->Frame(1.0f / 60.0f);
        const auto drawn = Clock::now();
        platform->Gl()->SwapBuffers();
        last.logicMs = std::chrono::duration<double, std::milli>(drawn - t).count();
        last.presentMs = MsSince(drawn);
        last.mainCpuMs = ThreadCpuMs() - cpu;
        last.allCpuMs = ProcessCpuMs() - all;
        if (const Engine::Renderer* r = session->Renderer()) last.draw = r->LastFrameStats();
        ++last.index;
    };
    frame();
    const double firstFrame = MsSince(start);
    const double firstFrameCpu = ProcessCpuMs() - startCpu;
    const WindowFrame logo = last;
    // The logo and loading screens take their authored time; what counts is the game scene's own
    // load and first draw.
    auto beforeGame = Clock::now();
    FrameStats logoAndLoading;
    int frames = 0;
    // The start mark is reset before every frame, so on leaving the loop it belongs to the frame
    // that first drew the game scene. That frame is kept out of the logo and loading figures.
    for (; !session->GameSceneDrawn() && frames < 60 * 60; ++frames) {
        beforeGame = Clock::now();
        frame();
        if (!session->GameSceneDrawn()) logoAndLoading.Add(last.TotalMs());
    }
    const double gameSceneFirstDraw = MsSince(beforeGame);
    const WindowFrame gameFirst = last;
    // Every frame of the run, its first ones and the bonus section too: where hitches show.
    std::vector<WindowFrame> wholeRun;
    // Asks after the frame, so frames that end outside the run are not kept.
    auto runFrame = [&] {
        frame();
        if (InRun()) wholeRun.push_back(last);
    };
    for (int i = 0; i < 60 * 60 && !InRun(); ++i) frame();
    // Two simulated seconds that count towards the whole run but not towards the 600 measured
    // frames that follow.
    for (int i = 0; i < 120; ++i) runFrame();  // well into the road
    FrameStats play, logic, present, mainCpu, allCpu;
    FrameStats roadDraws;
    std::vector<WindowFrame> played;
    for (int i = 0; i < 600; ++i) {
        runFrame();
        played.push_back(last);
        play.Add(last.TotalMs());
        logic.Add(last.logicMs);
        present.Add(last.presentMs);
        mainCpu.Add(last.mainCpuMs);
        allCpu.Add(last.allCpuMs);
        roadDraws.Add(last.draw.drawCalls);
    }
    // Then on to the bonus section, where the walls and their blocks stand in view.
    FrameStats bonusDraws;
    // Stops at the first of three limits: two simulated minutes, the end of the run, or 600 bonus
    // frames.
    for (int i = 0; i < 60 * 120 && InRun() && bonusDraws.ms.size() < 600; ++i) {
        runFrame();
        if (IsBonus()) bonusDraws.Add(last.draw.drawCalls);
    }
    const GameSession::StartTimes& parts = session->StartupTimes();
    Print("window %dx%d (GL renderer: %s)\n", options.width, options.height, platform->Gl()->Description().c_str());
    Print("  start to the first drawn frame (the logo): %.1f ms (processor time of every thread: %.1f ms)\n",
          firstFrame, firstFrameCpu);
    Print("    window and GL context %.1f, game services and content %.1f, renderer %.1f, label fonts %.1f, logo "
          "scene %.1f, first frame %.1f (logic and draw calls %.1f, present %.1f) ms\n",
          platformMs, parts.program, parts.renderer, parts.labelFonts, logoLoadMs, logo.TotalMs(), logo.logicMs,
          logo.presentMs);
    Print("  logo and loading frames after the first: mean %.2f ms, max %.2f ms (%zu frames)\n", logoAndLoading.Mean(),
          logoAndLoading.Max(), logoAndLoading.ms.size());
    Print("  game scene: load and first drawn frame: %.1f ms (load and draw calls %.1f, present %.1f; %d meshes, "
          "%d textures uploaded, %d shader programs built)\n",
          gameSceneFirstDraw, gameFirst.logicMs, gameFirst.presentMs, gameFirst.draw.meshUploads,
          gameFirst.draw.textureUploads, gameFirst.draw.programsBuilt);
    Print("  frame of play (logic, drawing, swap), 600 frames: mean %.2f ms, 95th percentile %.2f ms, max %.2f ms\n",
          play.Mean(), play.Percentile(0.95), play.Max());
    Print("    logic and draw calls mean %.2f ms, present mean %.2f ms; processor time per frame: main thread %.2f "
          "ms, every thread %.2f ms\n",
          logic.Mean(), present.Mean(), mainCpu.Mean(), allCpu.Mean());
    // Takes its list by value because it sorts and cuts it. The frames over 10 ms are counted
    // before the cut, or the count could never pass five. The min keeps resize from padding a
    // short list with blank frames.
    auto printSlowest = [](std::vector<WindowFrame> slowest) {
        const auto over =
            std::count_if(slowest.begin(), slowest.end(), [](const WindowFrame& f) { return f.TotalMs() > 10.0; });
        std::sort(slowest.begin(), slowest.end(),
                  [](const WindowFrame& a, const WindowFrame& b) { return a.TotalMs() > b.TotalMs(); });
        slowest.resize(std::min<std::size_t>(slowest.size(), 5));
        Print("    %zd frames over 10 ms; the slowest:\n", over);
        for (const WindowFrame& f : slowest)
            Print("      frame %d: %.2f ms (logic and draw calls %.2f, present %.2f; processor main %.2f, every "
                  "thread %.2f); %d draw calls, %d meshes, %d textures uploaded, %d programs built\n",
                  f.index, f.TotalMs(), f.logicMs, f.presentMs, f.mainCpuMs, f.allCpuMs, f.draw.drawCalls,
                  f.draw.meshUploads, f.draw.textureUploads, f.draw.programsBuilt);
    };
    printSlowest(played);
    FrameStats whole;
    for (const WindowFrame& f : wholeRun) whole.Add(f.TotalMs());
    Print("  every frame of the run, its start and the bonus section included (%zu frames): mean %.2f ms, max %.2f "
          "ms\n",
          whole.ms.size(), whole.Mean(), whole.Max());
    printSlowest(wholeRun);
    Print("  draw calls per frame: road mean %.1f, max %.0f; bonus section mean %.1f, max %.0f (%zu frames)\n",
          roadDraws.Mean(), roadDraws.Max(), bonusDraws.Mean(), bonusDraws.Max(), bonusDraws.ms.size());
    Print("  peak memory of the process with the window: %.1f MB\n", PeakMegabytes());
}

// The window is measured in a process of its own, started before the headless levels run: a
// game starting up finds nothing made yet (painted sprites, clips, glyphs), as the player's does.
// Its figures are printed after the levels'.
std::string BenchWindowInChild(const RunOptions& options) {
    int out[2];
    // An empty result tells RunBench that there was no second process, and it then measures the
    // window itself.
    if (pipe(out) != 0) return {};
    // Text still buffered here would be copied into the child by the fork and printed a second
    // time, into the pipe.
    std::fflush(stdout);
    const pid_t child = fork();
    if (child < 0) {
        close(out[0]);
        close(out[1]);
        return {};
    }
    if (child == 0) {
        close(out[0]);
        // From here on, whatever the child prints goes into the pipe.
        dup2(out[1], STDOUT_FILENO);
        close(out[1]);
        BenchWindow(options);
        std::fflush(stdout);
        // Leaves without running the exit handlers and static destructors inherited from the
        // parent. It doesn't flush stdio either, hence the flush just before.
        _exit(0);
    }
    // The read below reports the end only once every write end is closed, so the parent's own copy
    // must go first.
    close(out[1]);
    std::string text;
    char buffer[4096];
    // Reads to the end before waiting for the child: a child blocked on a full pipe would never
    // exit.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The number shown is the raw wait status, not the exit code: an exit code of 1 appears as
    // 256. Text received before the failure is kept.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        text += "window: the measuring process ended abnormally (status " + std::to_string(status) + ")\n";
    return text;
}

}  // namespace

// The window goes first so that the fork happens before any level has been played in this process.
// Returns 0 in every case; a window that couldn't be measured is only reported in the text.
int RunBench(const RunOptions& options, bool withWindow) {
    const std::string window = withWindow ? BenchWindowInChild(options) : std::string();
    BenchLevels(options);
    if (!withWindow) return 0;
    if (window.empty())
        BenchWindow(options);  // no second process could be made: measured here, after the levels
    else
        Print("%s", window.c_str());
    return 0;
}

}  // namespace App
