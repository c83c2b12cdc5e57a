/*
 * Links the publisher events' level reports to the in-game event client and drives that client
 * from a coroutine. Init has to come first: it configures the client, registers the adapter and
 * starts the loop, and until then enabling, quitting and destroying do nothing. Destruction undoes
 * the wiring.
 */
#include "game/analytics/VantorAnalyticsManager.h"

#include "game/analytics/PublisherEvents.h"
#include "game/analytics/VantorInGameEventManager.h"

namespace Game {

namespace {
// What the publisher events' level reports call on the studio side.
class StudioLevelEvents final : public IStudioLevelEvents {
public:
    void LevelStarted() override { VantorInGameEventManager::LevelStarted(); }
    void LevelCompleted() override { VantorInGameEventManager::LevelCompleted(); }
    void LevelFailed() override { VantorInGameEventManager::LevelFailed(); }
};

// PublisherEvents is given a plain pointer, so the adapter is a function static that outlives any
// one manager component.
StudioLevelEvents& LevelEvents() {
    static StudioLevelEvents events;
    return events;
}
}  // namespace

void VantorAnalyticsManager::Init(const std::string& appID, const std::string& authorizationKey,
                                  std::shared_ptr<Services::IHttpPoster> poster) {
    VantorInGameEventManager::Configure(appID, authorizationKey, std::move(poster));
    PublisherEvents::SetStudioEvents(&LevelEvents());
    initialized = true;
    StartLoop();
}

void VantorAnalyticsManager::OnEnable() {
    if (initialized) StartLoop();
}

void VantorAnalyticsManager::StartLoop() {
    // Init and OnEnable can both get here; the check keeps two loops from running side by side.
    if (!loop.IsRunning()) loop = StartRoutine(SendingLoop());
}

Engine::Routine VantorAnalyticsManager::SendingLoop() {
    while (!VantorInGameEventManager::ShouldStop()) {
        // After a batch the queues are looked at again at the end of a frame; an idle turn waits a
        // second, so a new event can sit that long before it is sent.
        if (VantorInGameEventManager::LoopQueues())
            co_await Engine::WaitForSeconds{1.0f};
        else
            co_await Engine::EndOfFrame{};
    }
}

void VantorAnalyticsManager::OnApplicationQuit() {
    if (initialized) VantorInGameEventManager::ForceAllEventsToFinish(QuitEndValue, QuitEndDescription);
}

void VantorAnalyticsManager::OnDestroy() {
    if (!initialized) return;
    PublisherEvents::SetStudioEvents(nullptr);
    VantorInGameEventManager::Detach();
    initialized = false;
}

}  // namespace Game
