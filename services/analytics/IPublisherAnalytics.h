#pragma once

#include <string>

#include "services/analytics/AnalyticsParams.h"

namespace Services {

// The publisher's analytics service as the game calls it: level reports and named custom events,
// each with the level it happened in and an optional parameter bag.
class IPublisherAnalytics {
public:
    virtual ~IPublisherAnalytics() = default;
    virtual void LevelStarted(int level, const ParamBag* params) = 0;
    virtual void LevelCompleted(int level, const ParamBag* params) = 0;
    virtual void LevelFailed(int level, const ParamBag* params) = 0;
    virtual void CustomEvent(const std::string& name, int level, const ParamBag* params) = 0;
};

// The install-attribution service: milestone events named by a short token.
class IAttribution {
public:
    virtual ~IAttribution() = default;
    virtual void TrackEvent(const std::string& token) = 0;
};

}  // namespace Services
