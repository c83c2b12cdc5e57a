/*
 * Holds what the backends share: the event queue, the reactions to window events, the choice of
 * backend and the main loop. Events pass through Deliver, which queues them and at once updates
 * the quit flag or tells the attached World. RunMainLoop attaches the World for as long as it
 * runs.
 */
#include "engine/platform/Platform.h"

#include <cstdlib>
#include <utility>

#include "engine/core/World.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#if defined(VANTOR_PLATFORM_WEB)
#include "engine/platform/web/WebPlatform.h"
#else
#include "engine/platform/sdl/SdlPlatform.h"
#endif

namespace Engine {

// Swapping leaves the queue empty, so a second call before new events arrive returns nothing.
std::vector<PlatformEvent> Platform::DrainEvents() {
    std::vector<PlatformEvent> out;
    out.swap(queue);
    return out;
}

void Platform::PushEvent(const PlatformEvent& event) {
    Deliver(event);
}

void Platform::Deliver(const PlatformEvent& event) {
    // Queued before any reaction, so window events also reach whoever drains the queue.
    queue.push_back(event);
    const auto* window = std::get_if<WindowEvent>(&event);
    if (!window) return;
    switch (window->kind) {
        case WindowEvent::Kind::CloseRequested:
            quitRequested = true;
            break;
        case WindowEvent::Kind::FocusGained:
            if (attachedWorld) attachedWorld->SendApplicationFocus(true);
            break;
        case WindowEvent::Kind::FocusLost:
            if (attachedWorld) attachedWorld->SendApplicationFocus(false);
            break;
        case WindowEvent::Kind::Minimized:
            // The flag lets only a change through: repeated minimise events pause the game once.
            // It is kept up to date even with no World attached.
            if (!minimized && attachedWorld) attachedWorld->SendApplicationPause(true);
            minimized = true;
            break;
        case WindowEvent::Kind::Restored:
            if (minimized && attachedWorld) attachedWorld->SendApplicationPause(false);
            minimized = false;
            break;
        default:
            break;
    }
}

std::unique_ptr<Platform> CreatePlatform(const PlatformConfig& config, std::string* error) {
    std::string why;
    std::unique_ptr<Platform> platform;
    if (config.backend == PlatformBackend::Headless) {
        platform = std::make_unique<HeadlessPlatform>(config);
    } else if (config.backend != WindowBackend) {
        why = config.backend == PlatformBackend::Web ? "this build has no browser backend"
                                                     : "the browser build has no SDL backend";
    } else {
#if defined(VANTOR_PLATFORM_WEB)
        platform = WebPlatform::Create(config, why);
#else
        platform = SdlPlatform::Create(config, why);
#endif
    }
    // `error` is written only on failure, so a caller's string is left alone when a platform is
    // made.
    if (!platform && error) *error = why;
    return platform;
}

void RunMainLoop(Platform& platform, World& world, const std::function<bool()>& keepRunning) {
    platform.AttachWorld(&world);
    while (platform.PollEvents()) {
        // Checked after polling and before the frame, so a stop request runs no further frame.
        if (keepRunning && !keepRunning()) break;
        world.Frame(platform.BeginFrame());
        platform.EndFrame();
    }
    // Sent on both ways out of the loop, while the World is still attached; detaching afterwards
    // leaves the platform no pointer to it.
    world.SendApplicationQuit();
    platform.AttachWorld(nullptr);
}

}  // namespace Engine
