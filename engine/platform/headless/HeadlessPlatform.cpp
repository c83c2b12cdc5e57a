/*
 * Stands in for a real display with a clock that only BeginFrame moves, and passes the configured
 * or switched fullscreen state on to Screen.
 */
#include "engine/platform/headless/HeadlessPlatform.h"

#include "engine/platform/Screen.h"
#include "engine/storage/Log.h"

namespace Engine {

// A zero or negative step falls back to 1/60 s, so the clock moves forward with each frame.
HeadlessPlatform::HeadlessPlatform(const PlatformConfig& config)
    : step(config.headlessFrameSeconds > 0 ? config.headlessFrameSeconds : 1.0 / 60.0),
      fullscreen(config.window.fullscreen) {
    Screen::SetSize(config.window.width, config.window.height);
    Screen::SetFullScreenFlag(fullscreen);
}

float HeadlessPlatform::BeginFrame() {
    clock += step;
    return static_cast<float>(step);
}

void HeadlessPlatform::SetFullscreen(bool on) {
    // Asking for the current mode again sends no event.
    if (on == fullscreen) return;
    fullscreen = on;
    Screen::SetFullScreenFlag(on);
    WindowEvent e;
    e.kind = WindowEvent::Kind::FullscreenChanged;
    e.width = Screen::Width();
    e.height = Screen::Height();
    e.fullscreen = on;
    Deliver(e);
}

bool HeadlessPlatform::OpenAudio(int, int, AudioPull) {
    Log::Info("audio: headless run, no output device");
    return false;
}

}  // namespace Engine
