#pragma once

#include <cstdint>
#include <ostream>

namespace App {

struct DemoResult {
    int frames = 0;
    int collected = 0;
    int spawned = 0;
    int destroyed = 0;
    int tweensRunning = 0;
    double seconds = 0;
};

// A small scene that exercises the engine without a window: a ball rolls down a lane, a spawner
// routine drops pickups on it at random sides, each pickup waits to be reached and then clears
// itself. It prints what happened, frame-exact for a given seed.
DemoResult RunHeadlessDemo(int frames, uint32_t seed, std::ostream& out);

}  // namespace App
