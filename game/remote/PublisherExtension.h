#pragma once

// The game's one way to read a remote tunable. Each value type has its own cache from key to the
// first value obtained for it, and that value stays in force for the rest of the process:
//   - a key is asked of the publisher's remote configuration once per process and per type, so a
//     value changed remotely later in the process is not seen;
//   - when the configuration has no value, the first caller's default is cached, and later callers
//     passing another default get the first one (v0_player_start_move_speed is read with two);
//   - an empty key returns the caller's default and caches nothing.
// The caches are per type: GetRemoteInt("k", ...) and GetRemoteFloat("k", ...) fill separately.
// Main thread only; configure Services::RemoteConfig before the first read.

#include <cstdint>
#include <string>
#include <string_view>

namespace Game {

class PublisherExtension {
public:
    PublisherExtension() = delete;

    static std::string GetRemoteString(std::string_view key, std::string_view defaultValue);
    static float GetRemoteFloat(std::string_view key, float defaultValue);
    static std::int32_t GetRemoteInt(std::string_view key, std::int32_t defaultValue);
    static std::int64_t GetRemoteLong(std::string_view key, std::int64_t defaultValue);
    static bool GetRemoteBool(std::string_view key, bool defaultValue);

    // Empties all five caches, as at process start. The game never does this (the caches live for
    // the process); tests and tools that start over do.
    static void ClearCaches();
};

}  // namespace Game
