#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/AutoPlayer.h"
#include "app/WindowRun.h"

namespace App {

// One level played once by the built-in player at one seed, from a fresh save.
struct SimulatedRun {
    int level = 0;
    uint32_t seed = 0;
    bool ended = false;  // false: still going when the time limit came
    bool won = false;
    int32_t ballLevel = 0;      // the ball's number level on the end screen
    int32_t bestBallLevel = 0;  // the highest it reached on the way
    int32_t money = 0;          // the balance after the run
    double seconds = 0;
};

struct LevelBalance {
    int level = 0;
    int runs = 0;
    int wins = 0;
    int unended = 0;
    double meanBallLevel = 0;
    double meanBestBallLevel = 0;
    double meanMoney = 0;
    double meanSeconds = 0;
};

struct SimulationOptions {
    RunOptions run;        // the game options (assets, remote values, a single level) and the shop policy
    int runsPerLevel = 1;  // seeds 1..runsPerLevel
    AutoplaySkill skill = AutoplaySkill::Expert;
    int workers = 0;  // processes playing at once; 0: one per core this process may use
};

// Plays one level at one seed here, in a data folder of its own that is removed afterwards.
SimulatedRun SimulateRun(const SimulationOptions& options, int level, uint32_t seed);

// Every shipped level (or only run.game.level when it is set) at every seed, spread over worker processes; the answer does not depend on
// how many there are. Throws std::runtime_error when a worker cannot be started or dies.
std::vector<LevelBalance> Simulate(const SimulationOptions& options);

// The table --simulate prints: one row per level.
std::string FormatBalance(const std::vector<LevelBalance>& table, const SimulationOptions& options);

// --simulate: plays, prints the table and how long it took; the process exit code.
int RunSimulate(const SimulationOptions& options, std::ostream& out);

// How many cores this process may run on (what taskset allows).
int UsableCores();

}  // namespace App
