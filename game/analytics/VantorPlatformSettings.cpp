/*
 * Builds the service settings in two layers: string fields from a JSON file, then environment
 * variables on top. A malformed file or field costs a warning and leaves the affected values
 * empty, and the environment is still consulted afterwards.
 */
#include "game/analytics/VantorPlatformSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/storage/Log.h"
#include "engine/storage/TextFile.h"

namespace Game {

std::string VantorPlatformSettings::Describe() const {
    return "app id " + (appId.empty() ? std::string("(none)") : appId) + ", authorization key " +
           (authorizationKey.empty() ? "not set" : "set");
}

VantorPlatformSettings::EnvLookup VantorPlatformSettings::DefaultEnv() {
    return [](const char* name) { return std::getenv(name); };
}

VantorPlatformSettings VantorPlatformSettings::Load(const std::filesystem::path& settingsFile,
                                                    const EnvLookup& env) {
    VantorPlatformSettings s;
    // With an error_code, a failed existence check reads as a missing file instead of throwing.
    std::error_code ec;
    if (std::filesystem::exists(settingsFile, ec)) {
        auto bytes = Engine::ReadFile(settingsFile);
        // A failed read becomes empty text, which does not parse and so ends in the same warning
        // as malformed JSON.
        const std::string text = bytes ? std::string(Engine::StripUtf8Bom(*bytes)) : std::string();
        const auto doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) {
            Engine::Log::Warning("settings: " + settingsFile.string() +
                                 " is not a JSON object; studio service settings ignored");
        } else if (auto it = doc.find("studio"); it != doc.end()) {
            if (!it->is_object()) {
                Engine::Log::Warning("settings: " + settingsFile.string() + ": studio: expected an object");
            } else {
                // Fields are judged one by one: a number under appId is warned about and skipped,
                // while url and authorizationKey are still read.
                auto read = [&](const char* field, std::string& into) {
                    auto f = it->find(field);
                    if (f == it->end()) return;
                    if (f->is_string())
                        into = f->get<std::string>();
                    else
                        Engine::Log::Warning("settings: " + settingsFile.string() + ": studio." + field +
                                             ": expected a string");
                };
                read("url", s.url);
                read("appId", s.appId);
                read("authorizationKey", s.authorizationKey);
            }
        }
    }
    // An empty lookup skips the environment altogether. A variable that is set but empty does not
    // override, so the value from the file stays.
    if (env) {
        if (const char* v = env("VANTOR_STUDIO_URL"); v && *v) s.url = v;
        if (const char* v = env("VANTOR_STUDIO_APP_ID"); v && *v) s.appId = v;
        if (const char* v = env("VANTOR_STUDIO_KEY"); v && *v) s.authorizationKey = v;
    }
    return s;
}

}  // namespace Game
