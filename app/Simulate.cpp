/*
 * Plays many automatic runs in parallel processes and sums them up as one balance row per level.
 * Simulate lists the jobs, forks workers that take job numbers from a counter in shared memory,
 * and reads their results back as text lines through one pipe per worker. Each job goes through
 * SimulateRun, which plays one session in a data folder of its own. The parent fills the result
 * table by job number, so the order in which workers finish does not matter. RunSimulate adds
 * timing and printing, and turns a failure into an exit code.
 */
#include "app/Simulate.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <new>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "app/GameSession.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Log.h"

namespace App {

namespace fs = std::filesystem;

namespace {

// No level lasts ten minutes: a run still going then is counted as unended, not waited on.
constexpr int FrameLimit = 60 * 60 * 10;

// Any name other than "none" selects Cheapest, including an empty or misspelt one.
ShopPolicy ShopFrom(const std::string& name) {
    return name == "none" ? ShopPolicy::None : ShopPolicy::Cheapest;
}

// One job is one (level, seed) pair, numbered level-major so that every worker's answer lands in
// its place whatever the split.
struct Job {
    int level;
    uint32_t seed;
};

// With levels 1 and 2 and 3 runs each, jobs 0 to 2 are level 1 with seeds 1 to 3, and job 4 is
// level 2 with seed 2.
std::vector<Job> Jobs(const std::vector<int>& levels, int runsPerLevel) {
    std::vector<Job> jobs;
    for (int level : levels)
        for (int seed = 1; seed <= runsPerLevel; ++seed) jobs.push_back({level, static_cast<uint32_t>(seed)});
    return jobs;
}

// Every shipped level, or the one the options name.
std::vector<int> LevelsToPlay(const SimulationOptions& options) {
    const int shipped = GameProgram::ShippedLevelCount();
    const int only = options.run.game.level;
    // A level beyond the shipped ones gives an empty list, and so an empty table instead of an
    // error. Zero or a negative number means all levels.
    if (only > 0) return only <= shipped ? std::vector<int>{only} : std::vector<int>{};
    std::vector<int> levels;
    for (int level = 1; level <= shipped; ++level) levels.push_back(level);
    return levels;
}

// A worker's log: information is dropped, and each warning or error is said once.
void QuietLog() {
    // The set and the mutex are held by shared pointers because the sink outlives this function.
    // Each process has its own set, so two workers can each print the same warning once.
    auto seen = std::make_shared<std::set<std::string>>();
    auto lock = std::make_shared<std::mutex>();
    Engine::Log::SetSink([seen, lock](Engine::LogLevel level, std::string_view text) {
        if (level != Engine::LogLevel::Warning && level != Engine::LogLevel::Error) return;
        std::lock_guard<std::mutex> guard(*lock);
        if (!seen->insert(std::string(text)).second) return;
        std::cerr << "[" << Engine::LogLevelName(level) << "] " << text << "\n";
    });
}

// A write to a pipe may take only part of the text, so it goes on from where the last one stopped.
// An interrupted call is repeated; any other failure returns false.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Reads until the end of the stream, which comes once every copy of the pipe's write end is
// closed. A read error also ends it and returns what has arrived so far.
std::string ReadAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

// A run as a worker reports it: the job's number, then the figures; seconds in full precision so
// the table is the same whichever process played the run.
std::string Encode(size_t job, const SimulatedRun& r) {
    // The %a format writes the seconds as a hexadecimal float, which reads back to exactly the
    // same double.
    char line[160];
    std::snprintf(line, sizeof line, "%zu %d %d %" PRId32 " %" PRId32 " %" PRId32 " %a\n", job,
                  r.ended ? 1 : 0, r.won ? 1 : 0, r.ballLevel, r.bestBallLevel, r.money, r.seconds);
    return line;
}

bool Decode(const std::string& line, size_t& job, SimulatedRun& r) {
    int ended = 0, won = 0;
    // All seven fields have to be read, so a line that breaks off before the seconds is refused.
    // The level and seed are not sent, as the job number gives both.
    if (std::sscanf(line.c_str(), "%zu %d %d %" SCNd32 " %" SCNd32 " %" SCNd32 " %la", &job, &ended, &won,
                    &r.ballLevel, &r.bestBallLevel, &r.money, &r.seconds) != 7)
        return false;
    r.ended = ended != 0;
    r.won = won != 0;
    return true;
}

}  // namespace

int UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // Counts the cores this process may run on, which can be fewer than the machine has: a process
    // bound to 4 of 16 cores gets 4.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    // hardware_concurrency may return 0 when the number is unknown, hence the lower bound.
    return std::max(1u, std::thread::hardware_concurrency());
}

SimulatedRun SimulateRun(const SimulationOptions& options, int level, uint32_t seed) {
    // A fresh save for every run: what one run earns must not change the next.
    static int counter = 0;
    // The process number separates the workers, and the counter separates the runs within one
    // worker.
    const fs::path data = fs::temp_directory_path() / ("vantor-roll-simulate-" + std::to_string(getpid()) +
                                                       "-" + std::to_string(counter++));
    std::error_code ignored;
    fs::remove_all(data, ignored);
    fs::create_directories(data);
    Engine::DataFolder::SetOverride(data);

    SimulatedRun result;
    result.level = level;
    result.seed = seed;
    {
        // The session is confined to this block so that it is destroyed before its folder is
        // removed.
        SessionOptions s;
        s.game = options.run.game;
        s.game.level = level;
        // Nothing is heard: the sound bank is not made at all (the sounds play no part in a run).
        s.game.soundLater = true;
        s.width = options.run.width;
        s.height = options.run.height;
        s.seed = seed;
        s.autoplay = true;
        GameSession session(s, nullptr);
        AutoPlayer& player = *session.Autoplayer();
        player.fixedLevel = level;
        player.shop = ShopFrom(options.run.autoplayShop);
        player.skill = options.skill;
        player.skillSeed = seed;
        session.Start();
        // Ends with the first finished run or after 36000 frames. In the second case the list
        // stays empty and the result keeps its default figures.
        for (int frame = 0; frame < FrameLimit && player.Runs().empty(); ++frame) session.Frame(1.0f / 60.0f);
        session.World().SendApplicationQuit();
        if (!player.Runs().empty()) {
            const RunRecord& run = player.Runs().front();
            result.ended = true;
            result.won = run.won;
            result.ballLevel = run.numberLevel;
            result.bestBallLevel = run.bestNumberLevel;
            result.money = run.money;
            result.seconds = run.seconds;
        }
    }
    fs::remove_all(data, ignored);
    return result;
}

std::vector<LevelBalance> Simulate(const SimulationOptions& options) {
    const std::vector<int> levels = LevelsToPlay(options);
    const std::vector<Job> jobs = Jobs(levels, std::max(0, options.runsPerLevel));
    std::vector<SimulatedRun> results(jobs.size());
    // There are never more workers than jobs: asking for 8 with 3 jobs starts 3. With no jobs, one
    // worker still starts, finds nothing to take and exits.
    const int workers = std::max(1, std::min<int>(options.workers > 0 ? options.workers : UsableCores(),
                                                  static_cast<int>(jobs.size())));

    // Independent processes: the game keeps one World, one clock and one random source per process.
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
    };
    std::vector<Worker> running;
    // The next job to take, shared by every worker: levels differ in length by half, so a worker
    // that is done takes the next job instead of waiting on a fixed share. A run depends only on its
    // level and seed, never on what its process played before, so the table is the same whichever
    // worker plays what.
    static_assert(std::atomic<size_t>::is_always_lock_free, "the counter is shared between processes");
    // Mapped before the first fork so that all workers inherit the same page. Ordinary memory
    // would be copied at the fork, and each worker would then play every job.
    void* shared = ::mmap(nullptr, sizeof(std::atomic<size_t>), PROT_READ | PROT_WRITE,
                          MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED)
        throw std::runtime_error(std::string("simulate: no shared job counter: ") + std::strerror(errno));
    auto* nextJob = new (shared) std::atomic<size_t>(0);
    // Releases the mapping on every way out of the function, including the throws below.
    struct Unmap {
        void* at;
        ~Unmap() { ::munmap(at, sizeof(std::atomic<size_t>)); }
    } unmap{shared};
    // Text still buffered at the fork would be copied into each worker and could be printed more
    // than once.
    std::cout.flush();
    std::cerr.flush();
    for (int w = 0; w < workers; ++w) {
        int fds[2];
        if (::pipe(fds) != 0)
            throw std::runtime_error(std::string("simulate: no pipe: ") + std::strerror(errno));
        const pid_t pid = ::fork();
        if (pid < 0)
            throw std::runtime_error(std::string("simulate: cannot start a worker: ") + std::strerror(errno));
        if (pid == 0) {
            ::close(fds[0]);
            // Drops the read ends inherited from earlier workers, which leaves the parent as their
            // only reader.
            for (const Worker& other : running) ::close(other.fd);
            QuietLog();
            int code = 0;
            try {
                // fetch_add hands each number to one worker only. A worker stops at the first
                // number past the end, so with 3 jobs and 2 workers the counter finishes at 5.
                for (size_t j = nextJob->fetch_add(1); j < jobs.size(); j = nextJob->fetch_add(1))
                    if (!WriteAll(fds[1], Encode(j, SimulateRun(options, jobs[j].level, jobs[j].seed)))) {
                        code = 3;
                        break;
                    }
            } catch (const std::exception& e) {
                std::cerr << "simulate: a worker stopped: " << e.what() << "\n";
                code = 4;
            }
            ::close(fds[1]);
            // Flushed by hand because _exit skips the normal cleanup. That cleanup must not run
            // here, as it would act on state copied from the parent.
            std::cerr.flush();
            ::_exit(code);
        }
        ::close(fds[1]);
        // The parent has just closed its own copy of the write end. If it stayed open, ReadAll
        // would never see the end of the stream, and later workers would inherit it too.
        running.push_back({pid, fds[0]});
    }

    std::vector<bool> got(jobs.size(), false);
    bool failed = false;
    for (const Worker& w : running) {
        // The pipe is read to its end before the wait below. A worker with more output than the
        // pipe holds blocks until it is read, so waiting first could hang.
        std::istringstream lines(ReadAll(w.fd));
        ::close(w.fd);
        for (std::string line; std::getline(lines, line);) {
            size_t job = 0;
            SimulatedRun r;
            // A line that cannot be used is skipped here, but its job stays unmarked and makes the
            // whole simulation fail below.
            if (!Decode(line, job, r) || job >= jobs.size()) continue;
            r.level = jobs[job].level;
            r.seed = jobs[job].seed;
            results[job] = r;
            got[job] = true;
        }
        int status = 0;
        while (::waitpid(w.pid, &status, 0) < 0 && errno == EINTR) {
        }
        // Covers a worker killed by a signal as well as one that left with code 3 or 4.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) failed = true;
    }
    // The table is all or nothing, since means over a partial set of runs would look like valid
    // figures.
    if (failed || std::find(got.begin(), got.end(), false) != got.end())
        throw std::runtime_error("simulate: a worker died before reporting all its runs");

    std::vector<LevelBalance> table(levels.size());
    for (size_t i = 0; i < levels.size(); ++i) table[i].level = levels[i];
    for (const SimulatedRun& r : results) {
        LevelBalance& row =
            table[static_cast<size_t>(std::find(levels.begin(), levels.end(), r.level) - levels.begin())];
        ++row.runs;
        // An unended run counts in runs but adds nothing to the sums, as it has no final figures.
        if (!r.ended) {
            ++row.unended;
            continue;
        }
        if (r.won) ++row.wins;
        // The mean fields hold plain sums until the last loop divides them.
        row.meanBallLevel += r.ballLevel;
        row.meanBestBallLevel += r.bestBallLevel;
        row.meanMoney += r.money;
        row.meanSeconds += r.seconds;
    }
    for (LevelBalance& row : table) {
        const int ended = row.runs - row.unended;
        // With 10 runs of which 2 are unended, the sums are divided by 8. If none ended, the means
        // stay at 0 and the division is skipped.
        if (ended <= 0) continue;
        row.meanBallLevel /= ended;
        row.meanBestBallLevel /= ended;
        row.meanMoney /= ended;
        row.meanSeconds /= ended;
    }
    return table;
}

std::string FormatBalance(const std::vector<LevelBalance>& table, const SimulationOptions& options) {
    const char* skill = options.skill == AutoplaySkill::Cautious ? "cautious"
                        : options.skill == AutoplaySkill::Normal ? "normal"
                                                                 : "expert";
    std::ostringstream out;
    char line[200];
    std::snprintf(line, sizeof line, "%d run(s) of each level, seeds 1 to %d, %s player, shop: %s\n",
                  options.runsPerLevel, options.runsPerLevel, skill, options.run.autoplayShop.c_str());
    out << line;
    std::snprintf(line, sizeof line, "%-6s %6s %9s %11s %11s %11s %10s\n", "level", "runs", "win rate",
                  "ball level", "best level", "money", "seconds");
    out << line;
    for (const LevelBalance& row : table) {
        // Unended runs count against the rate: 6 wins in 10 runs give 60%, even if 2 of the 10
        // never ended.
        const double rate = row.runs > 0 ? 100.0 * row.wins / row.runs : 0.0;
        std::snprintf(line, sizeof line, "%-6d %6d %8.1f%% %11.1f %11.1f %11.1f %10.1f", row.level, row.runs,
                      rate, row.meanBallLevel, row.meanBestBallLevel, row.meanMoney, row.meanSeconds);
        out << line;
        if (row.unended > 0) out << "  (" << row.unended << " unended)";
        out << "\n";
    }
    return out.str();
}

int RunSimulate(const SimulationOptions& options, std::ostream& out) {
    const auto start = std::chrono::steady_clock::now();
    const int workers = options.workers > 0 ? options.workers : UsableCores();
    std::vector<LevelBalance> table;
    try {
        table = Simulate(options);
    } catch (const std::exception& e) {
        // The reason goes to the error stream and no table is written, so the output holds either
        // a full table or nothing.
        std::cerr << e.what() << "\n";
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out << FormatBalance(table, options);
    int runs = 0;
    // Counted from the table, so unended runs are included.
    for (const LevelBalance& row : table) runs += row.runs;
    char line[160];
    std::snprintf(line, sizeof line, "%d runs in %.1f s on %d worker process(es)\n", runs, seconds, workers);
    out << line;
    return 0;
}

}  // namespace App
