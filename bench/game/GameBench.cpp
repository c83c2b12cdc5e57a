// The game as it ships, logic only: one frame of play on the longest level, and a whole level
// from start-up to its end screen, both with the built-in player steering. The allocation counter
// shows what a frame of play asks of the heap; a steady run should ask nothing.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>

#include "app/AutoPlayer.h"
#include "app/GameProgram.h"
#include "app/GameSession.h"
#include "engine/storage/Assets.h"
#include "engine/storage/DataFolder.h"
#include "game/content/LevelSet.h"
#include "game/core/GameStateHandler.h"

// Counting replacements of the global allocation functions. GCC pairs the inlined free with the
// library's operator new and warns; the pair here is malloc/free on both sides.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

namespace fs = std::filesystem;

// Saves and reports go to a folder of the benchmark's own, never the player's.
struct BenchData {
    BenchData() {
        folder = fs::temp_directory_path() / ("vantor-bench-game-" + std::to_string(getpid()));
        fs::create_directories(folder);
        Engine::DataFolder::SetOverride(folder);
    }
    ~BenchData() {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    fs::path folder;
};

BenchData& Data() {
    static BenchData data;
    return data;
}

// 1-based over the ordered and then the random levels, as --level counts.
int LongestLevel() {
    const Game::LevelSet set = Game::LoadLevelSet(Engine::Assets::Root() / "levels");
    std::vector<std::string> order = set.orderedPrefabs;
    order.insert(order.end(), set.randomPrefabs.begin(), set.randomPrefabs.end());
    int best = 1;
    double longest = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
        if (const Game::LevelData* level = set.Find(order[i]); level && level->roadLength > longest) {
            longest = level->roadLength;
            best = static_cast<int>(i) + 1;
        }
    return best;
}

std::unique_ptr<App::GameSession> NewSession(int level) {
    App::SessionOptions options;
    options.game.level = level;
    options.autoplay = true;
    auto session = std::make_unique<App::GameSession>(options, nullptr);
    session->Autoplayer()->fixedLevel = level;
    session->Start();
    return session;
}

bool InRun() {
    auto* state = VantorCore::GameStateHandler::Instance();
    return state && (state->CurrentState() == VantorCore::GameState::InGame ||
                     state->CurrentState() == VantorCore::GameState::Bonus);
}

// Brings a fresh session to the first frame of play.
std::unique_ptr<App::GameSession> SessionAtRun(int level) {
    auto session = NewSession(level);
    for (int i = 0; i < 60 * 60 && !InRun(); ++i) session->Frame();
    return session;
}

void FramesOfLevel(benchmark::State& state, int level) {
    auto session = SessionAtRun(level);
    long long frames = 0, allocated = 0;
    for (auto _ : state) {
        if (!InRun()) {
            // The run ended: a new one, outside the measurement.
            state.PauseTiming();
            session.reset();
            session = SessionAtRun(level);
            state.ResumeTiming();
        }
        const long long before = allocations.load(std::memory_order_relaxed);
        session->Frame();
        allocated += allocations.load(std::memory_order_relaxed) - before;
        ++frames;
    }
    state.counters["level"] = level;
    state.counters["allocs/frame"] =
        static_cast<double>(allocated) / static_cast<double>(std::max(1LL, frames));
}
void BM_FrameOfLongestLevel(benchmark::State& state) {
    Data();
    FramesOfLevel(state, LongestLevel());
}
BENCHMARK(BM_FrameOfLongestLevel)->Unit(benchmark::kMicrosecond);

// A frame of play on a given level (the one whose whole run --bench reports slowest, 10).
void BM_FrameOfLevel(benchmark::State& state) {
    Data();
    FramesOfLevel(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_FrameOfLevel)->Arg(10)->Unit(benchmark::kMicrosecond);

void BM_WholeLevel(benchmark::State& state) {
    Data();
    const int level = static_cast<int>(state.range(0));
    int frames = 0;
    bool won = true;
    for (auto _ : state) {
        auto session = NewSession(level);
        frames = 0;
        while (session->Autoplayer()->Runs().empty() && frames < 60 * 60 * 10) {
            session->Frame();
            ++frames;
        }
        won = won && !session->Autoplayer()->Runs().empty() && session->Autoplayer()->Runs().front().won;
    }
    state.counters["frames"] = frames;
    state.counters["won"] = won ? 1 : 0;
}
// The first level, the longest ordered one and a random one.
BENCHMARK(BM_WholeLevel)->Arg(1)->Arg(10)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace
