#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "services/http/IHttpPoster.h"

namespace Game {

// The studio's in-game event client: one-time events (a level started, completed, failed) and
// spanning events (a start and an end, optionally timing out), batched and posted as one document
// per batch to "/api/installations/level_event_occured". The event calls may come from any thread;
// the expiry check, batching and sending run in VantorAnalyticsManager's loop on the main thread,
// and the post itself on the transport's worker, so no call here waits for the network.
//
// Durations and expiries are measured on the monotonic clock; the wall clock only stamps records.
// Queues hold at most MaxQueuedRecords records each; beyond that the oldest are dropped and counted.
class VantorInGameEventManager {
public:
    VantorInGameEventManager() = delete;

    static constexpr const char* LEVEL_STARTED = "level_started";
    static constexpr const char* LEVEL_FAILED = "level_failed";
    static constexpr const char* LEVEL_COMPLETED = "level_completed";
    static constexpr const char* EventPath = "/api/installations/level_event_occured";
    static constexpr const char* PlayerIdKey = "ID";
    static constexpr const char* CurrentLevelKey = "CURRENT_LEVEL";
    static constexpr const char* TimeoutDescription = "Timeout after {0}";
    static constexpr size_t MaxQueuedRecords = 1024;

    static void LevelStarted(const std::string& eventValue = "");
    static void LevelCompleted(const std::string& eventValue = "");
    static void LevelFailed(const std::string& eventValue = "");

    static void EventHappened(const std::string& eventKey, const std::string& eventValue = "",
                              const std::string& eventDescription = "");
    static void EventStarted(const std::string& eventKey, const std::string& eventStartValue = "",
                             const std::string& eventStartDescription = "", int expiresAfterXSeconds = 0);
    static void EventFinished(const std::string& eventKey, const std::string& eventEndValue = "",
                              const std::string& eventEndDescription = "");
    // Ends every running spanning event as unfinished (end time a day before its start) and sends
    // what is queued at once.
    static void ForceAllEventsToFinish(const std::string& endValue, const std::string& endDescription);

    // Ends the sending loop.
    static void StopImmediately();
    static bool ShouldStop();

    // One turn of the sending loop: expiries, then a batch if anything is queued. True when there
    // was nothing to send (the loop then waits a second).
    static bool LoopQueues();

    // Wiring, by VantorAnalyticsManager::Init: where batches go and with which identity.
    static void Configure(std::string appID, std::string token,
                          std::shared_ptr<Services::IHttpPoster> poster);
    // Batches from now on are dropped (counted); queued events stay.
    static void Detach();
    // Everything back to the state at process start; for tests and tools that start over.
    static void Reset();

    static bool Initialized();
    static int Level();
    static size_t RunningEvents();
    static uint64_t DroppedRecords();  // pushed out of a full queue, or batched with no transport
    static uint64_t BatchesSent();
};

}  // namespace Game
