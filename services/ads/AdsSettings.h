#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace Services {

// The mediation layer's app key. It is configuration, never code: the environment's
// VANTOR_ADS_APP_KEY wins, then "ads": {"appKey": …} in the data folder's settings.json, then the
// same field in the shipped defaults. The key is never logged; Describe() only says whether one is set.
struct AdsSettings {
    std::string appKey;

    bool HasAppKey() const { return !appKey.empty(); }
    std::string Describe() const { return std::string("app key ") + (HasAppKey() ? "set" : "not set"); }

    using EnvLookup = std::function<const char*(const char*)>;
    static AdsSettings Load(const std::filesystem::path& settingsFile,
                            const std::filesystem::path& shippedDefaults, const EnvLookup& env);
    static AdsSettings Load(const std::filesystem::path& settingsFile,
                            const std::filesystem::path& shippedDefaults);
    // The "ads.appKey" of one settings text; empty when absent or unusable (a warning names the
    // field, never its content).
    static std::string ReadAppKey(std::string_view text, const std::filesystem::path& file);
};

}  // namespace Services
