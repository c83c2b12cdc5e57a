#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "services/http/IHttpPoster.h"

namespace Game {

// Drives the studio's in-game event client: once initialised it runs the sending loop (a batch at
// the end of a frame that has events, otherwise a look once a second) and, when the game quits,
// ends every running spanning event and sends the last batch. While it is initialised the
// publisher events' level reports reach the studio service through it.
class VantorAnalyticsManager final : public Engine::Component {
public:
    static constexpr const char* QuitEndValue = "OnApplicationQuit";
    static constexpr const char* QuitEndDescription = "From ComManager";

    void Init(const std::string& appID, const std::string& authorizationKey,
              std::shared_ptr<Services::IHttpPoster> poster);
    bool Initialized() const { return initialized; }
    bool Sending() const { return loop.IsRunning(); }

    void OnApplicationQuit() override;

protected:
    void OnEnable() override;
    void OnDestroy() override;

private:
    void StartLoop();
    Engine::Routine SendingLoop();

    Engine::RoutineHandle loop;
    bool initialized = false;
};

}  // namespace Game
