#pragma once

// Every remote key the game reads, with the getter its readers use: for tools that list or dump
// the tunables (an example remote-config.json, a check of a console export) and for the checks
// that no two tunables share a key.

#include <limits>
#include <optional>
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
    // The values the game can live with, both ends included; a numeric value outside them is
    // reported once and the reader's default is used. Texts and switches carry no range.
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();

    bool HasRange() const {
        return min > -std::numeric_limits<double>::infinity() ||
               max < std::numeric_limits<double>::infinity();
    }
    bool InRange(double value) const { return value >= min && value <= max; }
};

std::span<const RemoteKeyInfo> RemoteKeyCatalog();

// The catalogue row of `key`, or none for a key the game does not know.
const RemoteKeyInfo* FindRemoteKey(std::string_view key);

std::string_view RemoteKeyTypeName(RemoteKeyType type);

}  // namespace Game
