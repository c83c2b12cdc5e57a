/*
 * Turns analytics, session and attribution reports into one JSON object per line, handed to an
 * append-only log file. The level and custom reports meet in Write, which stamps the time, adds
 * the fields and converts the parameter bag, while the session header and attribution tokens build
 * their shorter lines themselves. The clock is asked once per line.
 */
#include "services/analytics/JsonLinesAnalytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

namespace Services {

std::string UtcTimestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t secs = system_clock::to_time_t(now);
    // Keeps only the part below a second: 1714564800250 ms since the epoch leaves 250, printed as
    // ".250Z".
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[96];
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
    return buf;
}

namespace {
nlohmann::ordered_json ParamsJson(const ParamBag* params) {
    // Starting from object() makes a null or empty bag print as {}; a default-constructed value
    // would print as null.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (!params) return out;
    // Each value keeps its own JSON type, since visit assigns the held alternative itself. A
    // repeated key overwrites the earlier value.
    for (const auto& [key, value] : params->entries)
        std::visit([&out, &k = key](const auto& v) { out[k] = v; }, value);
    return out;
}
}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(const std::filesystem::path& file, EventClock c)
    : out(file, "analytics"), clock(std::move(c)) {}

void JsonLinesAnalytics::Write(const char* kind, const std::string& name, int level, const ParamBag* params) {
    // The ordered type prints keys in the order they are assigned, so moving an assignment changes
    // the line's layout.
    nlohmann::ordered_json line;
    line["time"] = clock();
    line["kind"] = kind;
    line["name"] = name;
    line["level"] = level;
    line["params"] = ParamsJson(params);
    // Replace invalid UTF-8 rather than throw: a bad name must not stop the game.
    out.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void JsonLinesAnalytics::LevelStarted(int level, const ParamBag* params) {
    Write("level", "started", level, params);
}
void JsonLinesAnalytics::LevelCompleted(int level, const ParamBag* params) {
    Write("level", "completed", level, params);
}
void JsonLinesAnalytics::LevelFailed(int level, const ParamBag* params) {
    Write("level", "failed", level, params);
}
void JsonLinesAnalytics::CustomEvent(const std::string& name, int level, const ParamBag* params) {
    Write("custom", name, level, params);
}

void JsonLinesAnalytics::WriteSessionHeader(const std::string& gameId, bool secretConfigured) {
    nlohmann::ordered_json line;
    line["time"] = clock();
    line["kind"] = "session";
    line["gameId"] = gameId;
    line["secretConfigured"] = secretConfigured;
    out.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

JsonLinesAttribution::JsonLinesAttribution(const std::filesystem::path& file, EventClock c)
    : out(file, "attribution"), clock(std::move(c)) {}

void JsonLinesAttribution::TrackEvent(const std::string& token) {
    nlohmann::ordered_json line;
    line["time"] = clock();
    line["kind"] = "attribution";
    line["token"] = token;
    out.Append(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace Services
