#pragma once

// The process's remote configuration: what the publisher SDK's getters would answer. The app
// configures it once at start, before anything reads a remote value (the game caches the first
// answer per key for the rest of the process):
//   RemoteConfig::Configure(cli.remoteConfigFile, cli.remoteOverrides);
// With no file given, <data folder>/remote-config.json is used when it exists; a missing default
// file is the normal case and says nothing. A given file that is missing, a file that is not a
// JSON object, or a bad override is reported in one warning line each and ignored: the defaults
// (and the other sources) still answer.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/publisher/RemoteConfigStore.h"

namespace Services {

class RemoteConfig {
public:
    static constexpr std::string_view FileName = "remote-config.json";

    // Replaces every source with the file (or the data folder's default file) and the overrides.
    // Returns the problems it logged, one line each. Never throws.
    static std::vector<std::string> Configure(std::optional<std::filesystem::path> file,
                                              std::vector<std::string> overrides);

    // A further source, such as the publisher's service.
    static void AddSource(std::unique_ptr<IRemoteConfigSource> source, RemoteSourceRank rank);
    // Back to no sources: every getter answers its default.
    static void Reset();

    static RemoteConfigStore& Store();

    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static float GetFloat(std::string_view key, float defaultValue);
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue);
    static std::int64_t GetLong(std::string_view key, std::int64_t defaultValue);
    static bool GetBool(std::string_view key, bool defaultValue);
};

}  // namespace Services
