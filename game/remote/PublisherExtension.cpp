#include "game/remote/PublisherExtension.h"

#include <functional>
#include <map>
#include <string>

#include "services/publisher/RemoteConfig.h"

namespace Game {

namespace {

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
    if (key.empty()) return T(defaultValue);
    auto found = cache.find(key);
    if (found == cache.end()) found = cache.emplace(std::string(key), fetch(key, defaultValue)).first;
    return found->second;
}

}  // namespace

std::string PublisherExtension::GetRemoteString(std::string_view key, std::string_view defaultValue) {
    return Cached(RemoteStringDict(), key, defaultValue, Services::RemoteConfig::GetString);
}

float PublisherExtension::GetRemoteFloat(std::string_view key, float defaultValue) {
    return Cached(RemoteFloatDict(), key, defaultValue, Services::RemoteConfig::GetFloat);
}

std::int32_t PublisherExtension::GetRemoteInt(std::string_view key, std::int32_t defaultValue) {
    return Cached(RemoteIntDict(), key, defaultValue, Services::RemoteConfig::GetInt);
}

std::int64_t PublisherExtension::GetRemoteLong(std::string_view key, std::int64_t defaultValue) {
    return Cached(RemoteLongDict(), key, defaultValue, Services::RemoteConfig::GetLong);
}

bool PublisherExtension::GetRemoteBool(std::string_view key, bool defaultValue) {
    return Cached(RemoteBoolDict(), key, defaultValue, Services::RemoteConfig::GetBool);
}

void PublisherExtension::ClearCaches() {
    RemoteStringDict().clear();
    RemoteFloatDict().clear();
    RemoteIntDict().clear();
    RemoteBoolDict().clear();
    RemoteLongDict().clear();
}

}  // namespace Game
