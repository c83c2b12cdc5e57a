#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/analytics/StudioClock.h"
#include "game/analytics/VantorInGameEventDtos.h"
#include "services/http/IHttpPoster.h"

namespace Game {

// The studio's play-time client: the length of each period the game spends in the foreground,
// posted to "/api/installations/player_play_time" when the game loses focus and when it quits,
// while the remote switch "mt_enable_com_manager" is on. One instance survives scene loads; a
// second removes itself. The period is measured on the monotonic clock, so a change of the
// device's clock does not change it.
class ComManager final : public Engine::Component {
public:
    static constexpr const char* OsTypeAndroid = "android";
    static constexpr const char* OsTypeIos = "ios";
    static constexpr const char* PlayTimePath = "/api/installations/player_play_time";
    static constexpr const char* PlayerIdKey = "ID";

    static ComManager* Instance() { return instance.Get(); }

    void Init(const std::string& appID, const std::string& authorizationKey,
              std::shared_ptr<Services::IHttpPoster> poster);

    const SendData& Data() const { return sendData; }
    bool InForeground() const { return inForeground; }

    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // A new install identifier in the GUID text form (8-4-4-4-12 lower-case hex digits, version 4).
    static std::string NewGuid();

protected:
    void OnDestroy() override;

private:
    static bool Enabled();
    void PostPlayTime();

    static inline Engine::Ref<ComManager> instance;
    std::string appID;
    std::string authorizationKey;
    std::shared_ptr<Services::IHttpPoster> poster;
    SendData sendData;
    StudioClock::Monotonic startedDatetime{};
    bool inForeground = false;
};

}  // namespace Game
