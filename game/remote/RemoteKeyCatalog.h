#pragma once

// Every remote key the game reads, with the getter its readers use: for tools that list or dump
// the tunables (an example remote-config.json, a check of a console export) and for the checks
// that no two tunables share a key.

#include <span>
#include <string_view>

namespace Game {

enum class RemoteKeyType { String, Float, Int, Long, Bool, List, Curve };

struct RemoteKeyInfo {
    std::string_view table;  // "RemoteKeys", "MonetizationRemoteKeys", ...; "Swerve" for the three
                             // keys the swerve controllers write themselves
    std::string_view field;
    std::string_view key;
    RemoteKeyType type;  // List and Curve are texts read with GetRemoteString
};

std::span<const RemoteKeyInfo> RemoteKeyCatalog();

std::string_view RemoteKeyTypeName(RemoteKeyType type);

}  // namespace Game
