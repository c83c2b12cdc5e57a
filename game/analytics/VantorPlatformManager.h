#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/analytics/VantorPlatformSettings.h"
#include "services/http/IHttpPoster.h"

namespace Game {

// Attaches the studio's two clients at creation: the play-time client (ComManager) and the in-game
// event client (VantorAnalyticsManager), each initialised with the settings' app identifier and
// authorization key and posting through `poster`. Without settings neither is attached; a blank
// identifier or key is warned about and the clients still start.
class VantorPlatformManager final : public Engine::Component {
public:
    static constexpr const char* SettingsMissingError = "Platform settings is null";
    static constexpr const char* AppIdBlankWarning = "Platform settings AppID is null or whitespace";
    static constexpr const char* KeyBlankWarning = "Platform settings AuthorizationKey is null or whitespace";

    bool canAddComManager = true;
    bool canAddAnalytics = true;
    // Set before the object wakes.
    std::optional<VantorPlatformSettings> settings;
    std::shared_ptr<Services::IHttpPoster> poster;

    std::string AppID;
    std::string AuthorizationKey;

protected:
    void Awake() override;
};

}  // namespace Game
