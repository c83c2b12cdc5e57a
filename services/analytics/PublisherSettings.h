#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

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

    // The checks of Load on text already read: false when the text is not usable at all (Load then
    // moves the file aside); field problems are warned about and the field left empty. `file` only
    // names the source in the warnings.
    static bool Parse(std::string_view text, const std::filesystem::path& file, PublisherSettings& out);
};

}  // namespace Services
