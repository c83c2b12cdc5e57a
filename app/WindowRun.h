#pragma once

#include <cstdint>
#include <string>

#include "app/GameProgram.h"

namespace App {

struct RunOptions {
    GameOptions game;
    int width = 540;
    int height = 1170;
    int frames = 0;  // 0: until the window is closed (a window) or the default length (headless)
    uint32_t seed = 1;
    bool autoplay = false;   // in a window, let the built-in player steer
    std::string screenshot;  // when set: play `frames` fixed frames offscreen-capable, save, quit
};

// Opens the window (or SDL's offscreen surface when there is no display) and plays. Returns the
// process exit code; 2 means no window or GL could be made, and the caller may fall back.
int RunWindow(const RunOptions& options);

// Plays without a window with the built-in player and prints what happened.
int RunHeadless(const RunOptions& options);

}  // namespace App
