#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace Game {

// How the game reaches the studio's event service: its base URL, the app identifier and the
// authorization key. They come from the settings file ("studio": {"url": …, "appId": …,
// "authorizationKey": …}) or the environment (VANTOR_STUDIO_URL, VANTOR_STUDIO_APP_ID,
// VANTOR_STUDIO_KEY, which win), never from code. The key is never logged: Describe() only says
// whether one is set.
struct VantorPlatformSettings {
    std::string url;
    std::string appId;
    std::string authorizationKey;

    const std::string& AppID() const { return appId; }
    const std::string& AuthorizationKey() const { return authorizationKey; }
    bool HasUrl() const { return !url.empty(); }
    std::string Describe() const;

    using EnvLookup = std::function<const char*(const char*)>;
    // A missing file is normal; a broken one is reported without its content and ignored.
    static VantorPlatformSettings Load(const std::filesystem::path& settingsFile,
                                       const EnvLookup& env = DefaultEnv());
    static EnvLookup DefaultEnv();
};

}  // namespace Game
