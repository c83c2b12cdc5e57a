#include "services/analytics/PublisherSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonDocument.h"
#include "engine/storage/Log.h"
#include "engine/storage/MoveAside.h"
#include "engine/storage/TextFile.h"

namespace Services {

std::string PublisherSettings::Describe() const {
    return "game id " + (gameId.empty() ? std::string("(none)") : gameId) + ", secret " +
           (HasSecret() ? "set" : "not set");
}

PublisherSettings::EnvLookup PublisherSettings::DefaultEnv() {
    return [](const char* name) { return std::getenv(name); };
}

namespace {

// settings.json holds two short strings; anything near this size was not written by a person.
constexpr std::size_t MaxSettingsBytes = 64u << 10;
constexpr std::size_t MaxGameIdBytes = 128;
constexpr std::size_t MaxSecretBytes = 512;

bool Printable(const std::string& text) {
    for (const unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

// One field of the "publisher" object: a printable string no longer than `limit`, else a warning
// naming the field (never its content, which may be the secret) and the field left empty.
void ReadString(const nlohmann::ordered_json& publisher, const char* name, std::size_t limit,
                const std::filesystem::path& file, std::string& out) {
    const auto it = publisher.find(name);
    if (it == publisher.end()) return;
    const std::string where = "settings: " + file.string() + ": publisher." + name;
    if (!it->is_string()) {
        Engine::Log::Warning(where + ": expected a string, found " + std::string(it->type_name()) +
                             "; ignored");
        return;
    }
    const auto& text = it->get_ref<const std::string&>();
    if (text.size() > limit || !Printable(text)) {
        Engine::Log::Warning(where + ": expected printable text of at most " + std::to_string(limit) +
                             " bytes, found " + std::to_string(text.size()) + " bytes; ignored");
        return;
    }
    out = text;
}

}  // namespace

bool PublisherSettings::Parse(std::string_view text, const std::filesystem::path& file,
                              PublisherSettings& out) {
    if (text.size() > MaxSettingsBytes) return false;
    nlohmann::ordered_json doc;
    std::string parseError;
    if (!Engine::ParseJsonObject(Engine::StripUtf8Bom(text), doc, parseError)) return false;
    if (auto it = doc.find("publisher"); it != doc.end()) {
        if (!it->is_object()) {
            Engine::Log::Warning("settings: " + file.string() + ": publisher: expected an object, found " +
                                 std::string(it->type_name()) + "; ignored");
        } else {
            ReadString(*it, "gameId", MaxGameIdBytes, file, out.gameId);
            ReadString(*it, "gameSecret", MaxSecretBytes, file, out.gameSecret);
        }
    }
    return true;
}

// Every check of settings.json is here: the file as a whole (size, UTF-8, one object), then each
// field's type and length. A file that cannot be used at all is moved aside like a broken save.
PublisherSettings PublisherSettings::Load(const std::filesystem::path& settingsFile, const EnvLookup& env) {
    PublisherSettings s;
    std::error_code ec;
    if (std::filesystem::exists(settingsFile, ec)) {
        std::string readError;
        const auto bytes = Engine::ReadFile(settingsFile, &readError, MaxSettingsBytes);
        if (!bytes || !Parse(*bytes, settingsFile, s)) {
            // Say where, not what: the file may hold the secret.
            Engine::Log::Warning("settings: " + settingsFile.string() +
                                 (bytes ? " is not a JSON object" : " cannot be read or is too large") +
                                 "; publisher settings ignored");
            Engine::MoveAside(settingsFile);
        }
    }
    if (env) {
        auto fromEnv = [](const char* name, const char* value, std::size_t limit, std::string& out) {
            if (!value || !*value) return;
            const std::string text = value;
            if (text.size() > limit || !Printable(text)) {
                Engine::Log::Warning(std::string("settings: ") + name +
                                     ": expected printable text of at most " + std::to_string(limit) +
                                     " bytes; ignored");
                return;
            }
            out = text;
        };
        fromEnv("VANTOR_PUBLISHER_GAME_ID", env("VANTOR_PUBLISHER_GAME_ID"), MaxGameIdBytes, s.gameId);
        fromEnv("VANTOR_PUBLISHER_GAME_SECRET", env("VANTOR_PUBLISHER_GAME_SECRET"), MaxSecretBytes,
                s.gameSecret);
    }
    return s;
}

}  // namespace Services
