/*
 * Checks the settings when the component wakes, copies the identifier and key into its public
 * fields, then adds the enabled clients to its own game object and initialises them.
 */
#include "game/analytics/VantorPlatformManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/storage/Log.h"
#include "game/analytics/ComManager.h"
#include "game/analytics/VantorAnalyticsManager.h"

namespace Game {

namespace {
// An empty string counts as blank, since all_of holds over an empty range. The unsigned char
// parameter keeps isspace defined for bytes above 127.
bool Blank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}
}  // namespace

void VantorPlatformManager::Awake() {
    if (!settings) {
        Engine::Log::Error(SettingsMissingError);
        return;
    }
    if (Blank(settings->AppID())) Engine::Log::Warning(AppIdBlankWarning);
    if (Blank(settings->AuthorizationKey())) Engine::Log::Warning(KeyBlankWarning);
    AppID = settings->AppID();
    AuthorizationKey = settings->AuthorizationKey();
    if (canAddComManager) GetGameObject().AddComponent<ComManager>()->Init(AppID, AuthorizationKey, poster);
    if (canAddAnalytics)
        GetGameObject().AddComponent<VantorAnalyticsManager>()->Init(AppID, AuthorizationKey, poster);
}

}  // namespace Game
