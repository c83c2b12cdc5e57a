/*
 * Finds the advertising app key by asking each source in turn and stopping at the first usable
 * value. A missing or unusable key counts as empty, so the search moves on instead of failing.
 * Text from a file must pass a size limit and parse as a JSON object, and its key then meets the
 * same length and character rules as the environment's.
 */
#include "services/ads/AdsSettings.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonDocument.h"
#include "engine/storage/Log.h"
#include "engine/storage/TextFile.h"

namespace Services {

namespace {
constexpr std::size_t MaxSettingsBytes = 64u << 10;
constexpr std::size_t MaxKeyBytes = 128;

// Refuses control characters, the space (0x20) and 0x7F, while bytes from 0x80 up pass, so UTF-8
// text is accepted. The loop variable must be unsigned: as negative chars those bytes would fail
// the first test.
bool Printable(const std::string& text) {
    for (const unsigned char c : text)
        if (c < 0x21 || c == 0x7F) return false;
    return !text.empty();
}

std::string FromFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.empty() || !std::filesystem::exists(file, ec)) return {};
    // The publisher settings' reader moves a broken file aside; here it is only read.
    const auto bytes = Engine::ReadFile(file, nullptr, MaxSettingsBytes);
    return bytes ? AdsSettings::ReadAppKey(*bytes, file) : std::string();
}
}  // namespace

std::string AdsSettings::ReadAppKey(std::string_view text, const std::filesystem::path& file) {
    nlohmann::ordered_json doc;
    std::string error;
    // The size is tested here as well as in FromFile because this method is public and can be
    // given text from elsewhere.
    if (text.size() > MaxSettingsBytes || !Engine::ParseJsonObject(Engine::StripUtf8Bom(text), doc, error))
        return {};
    const auto ads = doc.find("ads");
    if (ads == doc.end()) return {};
    const std::string where = "settings: " + file.string() + ": ads";
    if (!ads->is_object()) {
        Engine::Log::Warning(where + ": expected an object; ignored");
        return {};
    }
    const auto key = ads->find("appKey");
    if (key == ads->end()) return {};
    // The type test must stay first: get_ref throws when the value is not a string.
    if (!key->is_string() || key->get_ref<const std::string&>().size() > MaxKeyBytes ||
        !Printable(key->get_ref<const std::string&>())) {
        Engine::Log::Warning(where + ".appKey: expected printable text of at most 128 bytes; ignored");
        return {};
    }
    return key->get<std::string>();
}

AdsSettings AdsSettings::Load(const std::filesystem::path& settingsFile,
                              const std::filesystem::path& shippedDefaults, const EnvLookup& env) {
    AdsSettings s;
    if (env) {
        const char* value = env("VANTOR_ADS_APP_KEY");
        // An unset or empty variable goes on to the files without a warning; only a value that is
        // present but unusable is reported.
        if (value && *value) {
            const std::string text = value;
            if (text.size() <= MaxKeyBytes && Printable(text)) {
                s.appKey = text;
                return s;
            }
            Engine::Log::Warning(
                "settings: VANTOR_ADS_APP_KEY: expected printable text of at most 128 bytes; ignored");
        }
    }
    s.appKey = FromFile(settingsFile);
    if (s.appKey.empty()) s.appKey = FromFile(shippedDefaults);
    return s;
}

AdsSettings AdsSettings::Load(const std::filesystem::path& settingsFile,
                              const std::filesystem::path& shippedDefaults) {
    return Load(settingsFile, shippedDefaults, [](const char* name) { return std::getenv(name); });
}

}  // namespace Services
