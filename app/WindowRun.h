#pragma once

#include <cstdint>
#include <string>

#include "app/GameProgram.h"

namespace App {

struct RunOptions {
    GameOptions game;
    int width = 540;
    int height = 1170;
    int frames = 0;  // 0: no frame limit (a window plays until closed; headless plays `runs`)
    int runs = 0;    // stop once the built-in player has finished this many levels; 0: no limit
    uint32_t seed = 1;
    bool autoplay = false;   // in a window, let the built-in player steer
    std::string screenshot;  // when set: play `frames` fixed frames offscreen-capable, save, quit
    std::string autoplayShop = "cheapest";  // what the built-in player buys: "none" or "cheapest"
    std::string autoplayOffers = "accept-free";  // how it answers popups: decline, accept-free, accept-all
    std::string autoplaySkill = "expert";   // how well it steers: "cautious", "normal" or "expert"
};

// Opens the window (or SDL's offscreen surface when there is no display) and plays. Returns the
// process exit code; 2 means no window or GL could be made, and the caller may fall back.
int RunWindow(const RunOptions& options);

// Plays without a window with the built-in player, printing a line per finished level and a summary.
// Without a frame or run limit it plays one level.
int RunHeadless(const RunOptions& options);

}  // namespace App
