#pragma once

#include <cstdint>
#include <string>

namespace App {

struct WindowOptions {
    int width = 540;
    int height = 1170;
    int frames = 0;  // 0: until the window is closed
    uint32_t seed = 1;
    std::string screenshot;  // when set: run `frames` fixed frames offscreen-capable, save, quit
};

// Opens the window (or SDL's offscreen surface when there is no display) and plays. Returns the
// process exit code; 2 means no window or GL could be made, and the caller may fall back.
int RunWindow(const WindowOptions& options);

}  // namespace App
