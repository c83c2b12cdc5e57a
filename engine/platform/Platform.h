#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/GlContext.h"
#include "engine/platform/PlatformEvents.h"

namespace Engine {

class World;

// The window backend is the build's: SDL on the desktop, the page in the browser build.
enum class PlatformBackend { Sdl, Headless, Web };
#if defined(__EMSCRIPTEN__)
inline constexpr PlatformBackend WindowBackend = PlatformBackend::Web;
#else
inline constexpr PlatformBackend WindowBackend = PlatformBackend::Sdl;
#endif

struct WindowConfig {
    int width = 540;  // portrait phone shape
    int height = 1170;
    std::string title = "Vantor Roll";
    bool resizable = true;
    // Shrink to 85% of the display height (same aspect) when the display is too small. Tests and
    // benchmarks that need an exact framebuffer size turn it off.
    bool fitToDisplay = true;
    bool fullscreen = false;  // desktop fullscreen
    bool hidden = false;      // a hidden window is not paced: EndFrame returns as soon as it presents
    bool createGl = true;     // an OpenGL ES 3.0 context for the renderer
    bool vsync = true;
};

struct PlatformConfig {
    PlatformBackend backend = WindowBackend;
    WindowConfig window;
    // Escape closes the game like the window's close button. Off by default: on phones the same key
    // is the system back button, which the game answers itself (popups close, the store closes).
    bool quitOnEscape = false;
    // Headless runs advance the clock by this much every frame, whatever the wall clock does.
    double headlessFrameSeconds = 1.0 / 60.0;
};

// The services the engine needs from the machine: a window with a GL ES context, events, a clock,
// frame pacing and an audio device. One interface, one backend per platform (sdl/, web/, headless/).
//
// Events: PollEvents() pumps the system once a frame and queues what it read; DrainEvents() hands
// the queue to its one consumer (the input module, from its OnInput) and empties it. Window focus
// and minimise are also forwarded, as they arrive, to the World given to AttachWorld
// (SendApplicationFocus / SendApplicationPause); F11 toggles fullscreen here and is still queued.
class Platform {
public:
    virtual ~Platform() = default;

    virtual PlatformBackend Backend() const = 0;

    // Reads pending system events into the queue. Returns false once quitting was asked for.
    virtual bool PollEvents() = 0;
    std::vector<PlatformEvent> DrainEvents();
    // Events queued so far this frame, for callers that only look.
    const std::vector<PlatformEvent>& PendingEvents() const { return queue; }
    // Adds an event as if the system had sent it (scripted input in tests and replays).
    void PushEvent(const PlatformEvent& event);

    // The duration to give World::Frame for the frame about to run: real elapsed time on SDL
    // (capped at a quarter second, so a debugger pause is not one giant step), a fixed step headless.
    virtual float BeginFrame() = 0;
    // Presents the frame and waits out the rest of it at Time::TargetFrameRate() (not for a hidden
    // window, whose frames nobody sees).
    virtual void EndFrame() = 0;
    // Seconds on a monotonic clock (headless: the simulated clock).
    virtual double Now() const = 0;

    // Null when there is no GL (headless, or the context could not be made).
    virtual GlContext* Gl() = 0;

    virtual void SetFullscreen(bool on) = 0;
    virtual bool IsFullscreen() const = 0;
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }

    bool QuitRequested() const { return quitRequested; }
    void RequestQuit() { quitRequested = true; }

    // Opens the output device: float32 samples, `channels` interleaved, at `sampleRate`. `pull` runs
    // on the audio thread and must fill frames * channels samples. No device is a warning and a false
    // return: the game goes on silent.
    using AudioPull = std::function<void(float* interleaved, int frames)>;
    virtual bool OpenAudio(int sampleRate, int channels, AudioPull pull) = 0;
    virtual void CloseAudio() = 0;
    virtual bool AudioOpen() const = 0;

    // Where focus and pause reach the game; null detaches.
    void AttachWorld(World* world) { attachedWorld = world; }

protected:
    // Backends queue through this so focus and minimise reach the World in one place.
    void Deliver(const PlatformEvent& event);

    std::vector<PlatformEvent> queue;
    World* attachedWorld = nullptr;
    bool quitRequested = false;
    bool minimized = false;
};

// Makes the backend the config asks for; a window backend the build lacks (SDL in the browser, the
// page on the desktop) is an error. On failure returns null and says why in `error`. For SDL
// with GL and no DISPLAY (nor Wayland), the offscreen video driver is selected, so screenshots work
// on a machine without a screen.
std::unique_ptr<Platform> CreatePlatform(const PlatformConfig& config, std::string* error = nullptr);

// The loop every window build runs: poll, frame, present and pace, until quit is asked or
// `keepRunning` (when given) says stop; then the game hears SendApplicationQuit.
void RunMainLoop(Platform& platform, World& world, const std::function<bool()>& keepRunning = {});

}  // namespace Engine
