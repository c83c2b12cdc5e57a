#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/storage/JsonLinesFile.h"
#include "services/analytics/IPublisherAnalytics.h"

namespace Services {

// Wall-clock time of an event as ISO 8601 UTC with milliseconds; replaceable for tests.
using EventClock = std::function<std::string()>;
std::string UtcTimestamp();

// The local stand-in for the publisher's analytics: every report becomes a line
// {"time":…,"kind":"level"|"custom","name":…,"level":…,"params":{…}} in analytics.jsonl of the
// data folder, parameters in bag order.
class JsonLinesAnalytics final : public IPublisherAnalytics {
public:
    explicit JsonLinesAnalytics(const std::filesystem::path& file, EventClock clock = UtcTimestamp);
    void LevelStarted(int level, const ParamBag* params) override;
    void LevelCompleted(int level, const ParamBag* params) override;
    void LevelFailed(int level, const ParamBag* params) override;
    void CustomEvent(const std::string& name, int level, const ParamBag* params) override;

    // The first line of a session says which game it reports for; the secret is never written.
    void WriteSessionHeader(const std::string& gameId, bool secretConfigured);

private:
    void Write(const char* kind, const std::string& name, int level, const ParamBag* params);
    Engine::JsonLinesFile out;
    EventClock clock;
};

// The local stand-in for the attribution service: {"time":…,"kind":"attribution","token":…} lines
// in attribution.jsonl.
class JsonLinesAttribution final : public IAttribution {
public:
    explicit JsonLinesAttribution(const std::filesystem::path& file, EventClock clock = UtcTimestamp);
    void TrackEvent(const std::string& token) override;

private:
    Engine::JsonLinesFile out;
    EventClock clock;
};

}  // namespace Services
