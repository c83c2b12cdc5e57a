#include "services/analytics/PublisherSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/Log.h"
#include "engine/storage/TextFile.h"

namespace Services {

std::string PublisherSettings::Describe() const {
    return "game id " + (gameId.empty() ? std::string("(none)") : gameId) + ", secret " +
           (HasSecret() ? "set" : "not set");
}

PublisherSettings::EnvLookup PublisherSettings::DefaultEnv() {
    return [](const char* name) { return std::getenv(name); };
}

PublisherSettings PublisherSettings::Load(const std::filesystem::path& settingsFile, const EnvLookup& env) {
    PublisherSettings s;
    std::error_code ec;
    if (std::filesystem::exists(settingsFile, ec)) {
        auto bytes = Engine::ReadFile(settingsFile);
        const std::string text = bytes ? std::string(Engine::StripUtf8Bom(*bytes)) : std::string();
        const auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            // Say where, not what: the file may hold the secret.
            Engine::Log::Warning("settings: " + settingsFile.string() +
                                 " is not a JSON object; publisher settings ignored");
        } else if (auto it = doc.find("publisher"); it != doc.end() && it->is_object()) {
            if (auto id = it->find("gameId"); id != it->end() && id->is_string())
                s.gameId = id->get<std::string>();
            if (auto sec = it->find("gameSecret"); sec != it->end() && sec->is_string())
                s.gameSecret = sec->get<std::string>();
        }
    }
    if (env) {
        if (const char* id = env("VANTOR_PUBLISHER_GAME_ID"); id && *id) s.gameId = id;
        if (const char* sec = env("VANTOR_PUBLISHER_GAME_SECRET"); sec && *sec) s.gameSecret = sec;
    }
    return s;
}

}  // namespace Services
