#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace Services {

// The publisher's game id and secret. They live in the settings file ("publisher": {"gameId": …,
// "gameSecret": …}) or in the environment (VANTOR_PUBLISHER_GAME_ID, VANTOR_PUBLISHER_GAME_SECRET,
// which win), never in code. The secret is never logged or written: Describe() only says whether
// one is set.
struct PublisherSettings {
    std::string gameId;
    std::string gameSecret;

    bool HasSecret() const { return !gameSecret.empty(); }
    std::string Describe() const;

    using EnvLookup = std::function<const char*(const char*)>;
    // A missing file is normal (defaults are empty); a broken one is reported without its content.
    static PublisherSettings Load(const std::filesystem::path& settingsFile,
                                  const EnvLookup& env = DefaultEnv());
    static EnvLookup DefaultEnv();
};

}  // namespace Services
