/*
 * Brings studio reporting up and down. Start checks the settings, parses the URL, creates the
 * transport and then a world object whose manager component gets the settings and that same
 * transport. Service and manager share ownership of the transport, so it stays alive until both
 * have let go. Stopping it goes through Flush, either called directly or from the destructor.
 */
#include "game/analytics/StudioService.h"

#include <atomic>

#include "engine/core/World.h"
#include "engine/storage/Log.h"
#include "game/analytics/VantorPlatformManager.h"

namespace Game {

Services::HttpPosterOptions StudioService::DefaultOptions() {
    Services::HttpPosterOptions o;
    o.name = LogName;
    o.capacity = 64;
    o.connectTimeout = std::chrono::milliseconds(5000);
    o.requestTimeout = std::chrono::milliseconds(10000);
    o.firstRetryDelay = std::chrono::milliseconds(2000);
    o.maxRetryDelay = std::chrono::milliseconds(60000);
    o.maxAttempts = 8;
    return o;
}

std::unique_ptr<StudioService> StudioService::Start(const VantorPlatformSettings& settings,
                                                    Services::HttpPosterOptions options) {
    if (!settings.HasUrl()) {
        // The exchange lets exactly one caller log, even if several threads arrive together; later
        // starts without a URL return null silently.
        static std::atomic<bool> said{false};
        if (!said.exchange(true))
            Engine::Log::Info(std::string(LogName) +
                              ": no URL configured (\"studio\" in settings.json or VANTOR_STUDIO_URL); "
                              "studio reports are off");
        return nullptr;
    }
#if defined(__EMSCRIPTEN__)
    // The page has no libcurl and no threads: the browser build sends no studio reports.
    (void)options;
    Engine::Log::Info(std::string(LogName) + ": the browser build has no transport; studio reports are off");
    return nullptr;
#else
    std::string why;
    auto endpoint = Services::HttpEndpoint::Parse(settings.url, &why);
    if (!endpoint) {
        Engine::Log::Warning(std::string(LogName) + ": the configured URL is refused: " + why +
                             "; studio reports are off");
        return nullptr;
    }
    Engine::Log::Info(std::string(LogName) + ": reporting to " + endpoint->Describe() + " (" +
                      settings.Describe() + ")");

    std::unique_ptr<StudioService> service(new StudioService());
    service->poster = std::make_shared<Services::CurlHttpPoster>(*endpoint, std::move(options));
    Engine::World& world = Engine::World::Current();
    // The manager's settings and transport are assigned before EndBuild, so both are in place when
    // the build is closed.
    world.BeginBuild();
    Engine::GameObject* go = world.CreateObject("VantorPlatform");
    auto* manager = go->AddComponent<VantorPlatformManager>();
    manager->settings = settings;
    manager->poster = service->poster;
    world.EndBuild();
    world.DontDestroyOnLoad(go);
    service->object = go;
    return service;
#endif
}

// May hold up the quitting thread for as long as QuitFlushWait, two seconds. An earlier explicit
// Flush does no harm, since a repeated stop only reports the first result.
StudioService::~StudioService() {
    Flush(QuitFlushWait);
}

Services::HttpStopReport StudioService::Flush(std::chrono::milliseconds maxWait) {
#if defined(__EMSCRIPTEN__)
    (void)maxWait;
    return {};
#else
    return poster->Stop(maxWait);
#endif
}

}  // namespace Game
