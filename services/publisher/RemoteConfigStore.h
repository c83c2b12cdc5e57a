#pragma once

// The remote-configuration getters the game's cached remote getters ask: each returns the remote
// value for the key typed as asked, or the caller's default when no source has the key. Sources
// are consulted from the highest rank down and the first that has the key answers, so a command
// line override beats the publisher's service, which beats the local file.
//
// A value that is there but has no form of the type asked (the text "abc" for an int) answers
// the default too, with one warning naming the key, the value and the source: wrong shapes are
// tuning mistakes, never crashes.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/publisher/IRemoteConfigSource.h"

namespace Services {

enum class RemoteSourceRank : int {
    File = 0,         // remote-config.json, the stand-in for the service
    Service = 1,      // the publisher's service, when one is configured
    CommandLine = 2,  // --remote KEY=VALUE
};

class RemoteConfigStore {
public:
    // Sources of equal rank: the one added later answers first.
    void AddSource(std::unique_ptr<IRemoteConfigSource> source, RemoteSourceRank rank);
    void Clear();
    std::size_t SourceCount() const;

    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    float GetFloat(std::string_view key, float defaultValue) const;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
    std::int64_t GetLong(std::string_view key, std::int64_t defaultValue) const;
    bool GetBool(std::string_view key, bool defaultValue) const;

    // The raw value and the name of the source that has it, for tools and diagnostics.
    struct Found {
        RemoteValue value;
        std::string source;
    };
    std::optional<Found> Find(std::string_view key) const;

private:
    struct Entry {
        std::unique_ptr<IRemoteConfigSource> source;
        RemoteSourceRank rank;
    };

    mutable std::mutex mutex;
    std::vector<Entry> sources;  // highest rank first
};

}  // namespace Services
