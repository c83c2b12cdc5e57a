/*
 * Measures the game's foreground periods and posts their lengths. Init has to come first: it
 * claims the shared instance, fills the fixed fields of sendData and starts the first period. A
 * focus gain restarts the clock, and a focus loss or quit closes the period through PostPlayTime.
 * The inForeground flag marks a period as open, so a quit after a focus loss posts nothing more.
 */
#include "game/analytics/ComManager.h"

#include <cstdint>
#include <limits>
#include <random>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/PreferenceStore.h"
#include "game/analytics/StudioRequest.h"
#include "game/remote/DefaultValueKeys.h"
#include "game/remote/PublisherExtension.h"
#include "game/remote/RemoteKeys.h"

namespace Game {

std::string ComManager::NewGuid() {
    std::random_device device;
    std::mt19937_64 random((static_cast<uint64_t>(device()) << 32) ^ device());
    uint8_t bytes[16];
    for (int i = 0; i < 16; i += 8) {
        const uint64_t v = random();
        for (int j = 0; j < 8; ++j) bytes[i + j] = static_cast<uint8_t>(v >> (8 * j));
    }
    bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4: random
    // The masks keep the random low bits: 0xAB in byte 6 becomes 0x4B, and 0xFF in byte 8 becomes
    // 0xBF.
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);  // the standard variant
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 0x0f];
    }
    return out;
}

void ComManager::Init(const std::string& id, const std::string& key,
                      std::shared_ptr<Services::IHttpPoster> p) {
    if (ComManager* existing = instance.Get(); existing && existing != this) {
        // A duplicate leaves before touching any state, so the first client keeps its period.
        // Calling Init again on the holder passes this test and starts afresh.
        Engine::Destroy(this);
        return;
    }
    instance = this;
    appID = id;
    authorizationKey = key;
    poster = std::move(p);
    sendData = SendData{};
    startedDatetime = StudioClock::Now();
    inForeground = true;
    sendData.app_id = appID;
    sendData.os_type = OsTypeAndroid;
    sendData.version = Engine::Application::Version();
    auto& prefs = Engine::PreferenceStore::Instance();
    // Made once and then read back from the preferences, so later runs report the same player.
    if (prefs.GetString(PlayerIdKey).empty()) prefs.SetString(PlayerIdKey, NewGuid());
    sendData.player_id = prefs.GetString(PlayerIdKey);
    Engine::DontDestroyOnLoad(&GetGameObject());
}

bool ComManager::Enabled() {
    return PublisherExtension::GetRemoteBool(RemoteKeys::EnableComManager,
                                             DefaultValueKeys::EnableComManager);
}

void ComManager::OnApplicationFocus(bool focused) {
    // With the switch off, a focus gain does not restart the clock either.
    if (!Enabled() || instance.Get() != this) return;
    if (focused) {
        startedDatetime = StudioClock::Now();
        inForeground = true;
    } else if (inForeground) {
        // A second loss without a gain between them would count the same period twice.
        PostPlayTime();
    }
}

void ComManager::OnApplicationQuit() {
    if (!Enabled() || instance.Get() != this || !inForeground) return;
    PostPlayTime();
}

void ComManager::PostPlayTime() {
    inForeground = false;
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(StudioClock::Now() - startedDatetime).count();
    // Whole milliseconds in 32 bits: a period of more than 24 days reads as the largest value.
    const int64_t clamped = std::clamp<int64_t>(elapsed, 0, std::numeric_limits<int32_t>::max());
    // A period of 90 seconds is sent as the text "90000".
    sendData.milli_seconds = std::to_string(clamped);
    if (poster) poster->Post(MakeStudioRequest(PlayTimePath, authorizationKey, sendData.ToJson()));
}

void ComManager::OnDestroy() {
    // The duplicate that Init destroys also gets here, and must not unregister the real holder.
    if (instance.Get() == this) instance.Reset();
}

}  // namespace Game
