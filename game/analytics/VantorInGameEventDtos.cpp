/*
 * Turns event records into the text and JSON the service reads. Each event becomes one joined
 * text, and the batch body carries those texts as plain strings. The ordered JSON type keeps
 * insertion order, so the order of the assignments is the order of the members sent.
 */
#include "game/analytics/VantorInGameEventDtos.h"

#include <initializer_list>
#include <nlohmann/json.hpp>

namespace Game {

namespace {
std::string Join(std::initializer_list<std::string> fields) {
    std::string out;
    bool first = true;
    for (const std::string& f : fields) {
        // A flag, not a test for empty output, so that an empty first field still gets its
        // separator: "" and "a" give "#!!#a".
        if (!first) out += StudioEventSeparator;
        out += f;
        first = false;
    }
    return out;
}

// Values are free text from anywhere in the game: bytes that are not UTF-8 are replaced rather than
// failing the whole batch.
std::string Dump(const nlohmann::ordered_json& doc) {
    return doc.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}
}  // namespace

// Empty fields keep their place: level_started without value or description becomes
// "level_started#!!##!!#", the time, then "#!!#".
std::string VantorInGameOneTimeEventDto::ToText() const {
    return Join({Key, Value, StudioClock::FormatUtc(DateTime), StartDescription});
}

std::string VantorInGameSpanningEventDto::ToText() const {
    return Join({Key, StartValue, StudioClock::FormatUtc(StartDateTime), EndValue,
                 StudioClock::FormatUtc(EndDateTime), StartDescription, EndDescription});
}

std::string VantorInGameEventDto::ToJson() const {
    nlohmann::ordered_json doc;
    doc["AppId"] = AppId;
    doc["UserId"] = UserId;
    doc["Level"] = Level;
    doc["OneTimeEvents"] = OneTimeEvents;
    doc["SpanningEvents"] = SpanningEvents;
    return Dump(doc);
}

std::string SendData::ToJson() const {
    nlohmann::ordered_json doc;
    doc["app_id"] = app_id;
    doc["player_id"] = player_id;
    doc["milli_seconds"] = milli_seconds;
    doc["os_type"] = os_type;
    doc["version"] = version;
    return Dump(doc);
}

}  // namespace Game
