#pragma once

#include "app/WindowRun.h"

namespace App {

// Measures the game as it ships and prints the figures: every level played headless by the
// built-in player (whole level and per-frame logic time), the peak memory of that, and, when
// `withWindow` and a GL context can be had, the window build's start-up and frame time.
int RunBench(const RunOptions& options, bool withWindow);

}  // namespace App
