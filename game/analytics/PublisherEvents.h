#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "game/analytics/VantorParams.h"
#include "services/analytics/IPublisherAnalytics.h"

namespace Game {

// The studio's own event service hears level starts, completions and failures too; its client
// arrives with its own feature and plugs in here.
class IStudioLevelEvents {
public:
    virtual ~IStudioLevelEvents() = default;
    virtual void LevelStarted() = 0;
    virtual void LevelCompleted() = 0;
    virtual void LevelFailed() = 0;
};

// Every analytics report of the game: level reports go to the publisher, the studio service and,
// at five milestones, to attribution; everything else is a named custom event carrying the level
// it happened in. With no service attached the reports are dropped, never an error.
class PublisherEvents {
public:
    static constexpr const char* CurrentLevelKey = "CURRENT_LEVEL";
    static constexpr const char* AdsDebugRemoteKey = "mt_enable_ads_debug";
    static constexpr const char* DebugPrefix = "DEBUG_";

    static const std::map<int, std::string>& AttributionDict();

    static void LevelStarted(int levelIndex);
    static void LevelCompleted(int levelIndex);
    static void LevelFailed(int levelIndex);

    // The level is the saved level number + 1 (+ 0 with decreaseLevel), or -1 with no game manager.
    static void VantorEvent(const std::string& key, const std::optional<VantorParams>& param,
                            bool decreaseLevel);
    // Sent as "DEBUG_" + key, and only while the remote switch "mt_enable_ads_debug" is on.
    // Whether debug events go out at all (a remote switch): callers with a bag to build for one can
    // ask first and build nothing when they do not.
    static bool DebugEventsOn();
    static void VantorEventDebug(const std::string& key, const std::optional<VantorParams>& param,
                                 bool decreaseLevel);

    // Wiring, done once at start (and by tests).
    static void SetPublisher(Services::IPublisherAnalytics* publisher);
    static void SetAttribution(Services::IAttribution* attribution);
    static void SetStudioEvents(IStudioLevelEvents* studio);
    // The store-review check that follows a completed level belongs to the review feature.
    static void SetRateUsCheck(std::function<void(int levelIndex)> check);
    // Where the saved level number comes from; by default the game manager's save record.
    static void SetLevelNumberSource(std::function<std::optional<int>()> source);
    static void ResetWiring();

private:
    static void CheckAttributionLevel(int levelIndex);
};

}  // namespace Game
