/*
 * Reads remote settings through one caching path shared by the typed getters. A getter hands its
 * own map and a fetch function to Cached, which asks Services::RemoteConfig only when the key is
 * missing from that map. Float, int and long fetches are wrapped by Ranged, which checks the
 * answer against the key table before it is stored; strings and booleans go in without that check.
 */
#include "game/remote/PublisherExtension.h"

#include <functional>
#include <map>
#include <string>
#include <type_traits>

#include "engine/storage/FloatText.h"
#include "engine/storage/Log.h"
#include "game/remote/RemoteKeyCatalog.h"
#include "services/publisher/RemoteConfig.h"

namespace Game {

namespace {

// The transparent std::less<> lets find take a string_view, so a hit builds no temporary
// std::string.
template <class T>
using RemoteCache = std::map<std::string, T, std::less<>>;

RemoteCache<std::string>& RemoteStringDict() {
    static RemoteCache<std::string> cache;
    return cache;
}
RemoteCache<float>& RemoteFloatDict() {
    static RemoteCache<float> cache;
    return cache;
}
RemoteCache<std::int32_t>& RemoteIntDict() {
    static RemoteCache<std::int32_t> cache;
    return cache;
}
RemoteCache<bool>& RemoteBoolDict() {
    static RemoteCache<bool> cache;
    return cache;
}
RemoteCache<std::int64_t>& RemoteLongDict() {
    static RemoteCache<std::int64_t> cache;
    return cache;
}

template <class T, class D, class Fetch>
T Cached(RemoteCache<T>& cache, std::string_view key, const D& defaultValue, Fetch fetch) {
    // The conversion is explicit because for strings D is a string_view, which does not turn into
    // a std::string implicitly.
    if (key.empty()) return T(defaultValue);
    auto found = cache.find(key);
    // Whatever fetch returns is stored, a default included, so a rejected value is neither fetched
    // nor warned about again.
    if (found == cache.end()) found = cache.emplace(std::string(key), fetch(key, defaultValue)).first;
    return found->second;
}

template <class T>
std::string NumberText(T value) {
    if constexpr (std::is_floating_point_v<T>)
        return Engine::FloatToText(value);
    else
        return std::to_string(value);
}

// A value the key table says the game cannot live with (a zero speed, a negative reward) falls
// back to the reader's default. The caches above read each key once, so this is said once.
template <class T, class Getter>
auto Ranged(Getter getter) {
    return [getter](std::string_view key, T defaultValue) -> T {
        const T value = getter(key, defaultValue);
        if (value == defaultValue) return value;  // nothing remote, or the same: the reader's own choice
        const RemoteKeyInfo* info = FindRemoteKey(key);
        // Keys without a row and rows without bounds pass as they are. With bounds 1 to 100 and a
        // default of 5, a remote 0 fails here, is logged, and 5 goes into the cache; a remote 100
        // would pass.
        if (!info || !info->HasRange() || info->InRange(static_cast<double>(value))) return value;
        Engine::Log::Warning("remote value \"" + std::string(key) + "\" is " + NumberText(value) +
                             ", outside " + NumberText(static_cast<T>(info->min)) + " to " +
                             NumberText(static_cast<T>(info->max)) + "; using the default " +
                             NumberText(defaultValue));
        return defaultValue;
    };
}

}  // namespace

std::string PublisherExtension::GetRemoteString(std::string_view key, std::string_view defaultValue) {
    return Cached(RemoteStringDict(), key, defaultValue, Services::RemoteConfig::GetString);
}

float PublisherExtension::GetRemoteFloat(std::string_view key, float defaultValue) {
    return Cached(RemoteFloatDict(), key, defaultValue, Ranged<float>(Services::RemoteConfig::GetFloat));
}

std::int32_t PublisherExtension::GetRemoteInt(std::string_view key, std::int32_t defaultValue) {
    return Cached(RemoteIntDict(), key, defaultValue, Ranged<std::int32_t>(Services::RemoteConfig::GetInt));
}

std::int64_t PublisherExtension::GetRemoteLong(std::string_view key, std::int64_t defaultValue) {
    return Cached(RemoteLongDict(), key, defaultValue, Ranged<std::int64_t>(Services::RemoteConfig::GetLong));
}

bool PublisherExtension::GetRemoteBool(std::string_view key, bool defaultValue) {
    return Cached(RemoteBoolDict(), key, defaultValue, Services::RemoteConfig::GetBool);
}

// The next read of a key fetches again, so another caller's default may be the one stored and a
// range warning may repeat.
void PublisherExtension::ClearCaches() {
    RemoteStringDict().clear();
    RemoteFloatDict().clear();
    RemoteIntDict().clear();
    RemoteBoolDict().clear();
    RemoteLongDict().clear();
}

}  // namespace Game
