#pragma once

#include <string>
#include <vector>

#include "game/analytics/StudioClock.h"

namespace Game {

// The records the studio's event service receives, and the two request bodies.
//
// The service reads each event as one text whose fields are joined by "#!!#". It has no escape
// for that separator, so a value or description that itself contains "#!!#" reaches the service
// as extra fields; the text is sent as given, since any escape would be read as data there.

struct VantorInGameOneTimeEventDto {
    std::string Key;
    std::string Value;
    StudioClock::Wall DateTime{};
    std::string StartDescription;

    // Key, Value, DateTime, StartDescription.
    std::string ToText() const;
};

struct VantorInGameSpanningEventDto {
    std::string Key;
    std::string StartValue;
    std::string EndValue;
    StudioClock::Wall StartDateTime{};
    StudioClock::Wall EndDateTime{};  // a day before the start: the event did not finish normally
    std::string StartDescription;
    std::string EndDescription;

    // Key, StartValue, StartDateTime, EndValue, EndDateTime, StartDescription, EndDescription.
    std::string ToText() const;
};

// The body of "/api/installations/level_event_occured", members in this order.
struct VantorInGameEventDto {
    std::string AppId;
    std::string UserId;
    int Level = 0;
    std::vector<std::string> OneTimeEvents;
    std::vector<std::string> SpanningEvents;

    std::string ToJson() const;
};

// The body of "/api/installations/player_play_time": five strings in this order.
struct SendData {
    std::string app_id;
    std::string player_id;
    std::string milli_seconds;
    std::string os_type;
    std::string version;

    std::string ToJson() const;
};

inline constexpr const char* StudioEventSeparator = "#!!#";

}  // namespace Game
