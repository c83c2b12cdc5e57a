#pragma once

#include <chrono>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/analytics/VantorPlatformSettings.h"
#include "services/http/CurlHttpPoster.h"

namespace Game {

// The studio's event service in the running game: when a URL is configured (and it is https, or
// plain http to loopback), a transport to it and an object that survives scene loads carrying the
// platform manager with its two clients. Without a URL the clients are off, which is said once.
// Destroying the service is the quit flush: what is still queued gets a bounded time to go out.
class StudioService {
public:
    static constexpr const char* LogName = "studio event service";
    static constexpr std::chrono::milliseconds QuitFlushWait{2000};
    static Services::HttpPosterOptions DefaultOptions();

    // Null when the service is off; the reason is logged.
    static std::unique_ptr<StudioService> Start(const VantorPlatformSettings& settings,
                                                Services::HttpPosterOptions options = DefaultOptions());
    ~StudioService();
    StudioService(const StudioService&) = delete;
    StudioService& operator=(const StudioService&) = delete;

    // Stops the transport, giving what is queued at most `maxWait`; later calls report the first.
    Services::HttpStopReport Flush(std::chrono::milliseconds maxWait);

    Services::CurlHttpPoster& Poster() { return *poster; }
    Engine::GameObject* Object() const { return object.Get(); }

private:
    StudioService() = default;
    std::shared_ptr<Services::CurlHttpPoster> poster;
    Engine::Ref<Engine::GameObject> object;
};

}  // namespace Game
