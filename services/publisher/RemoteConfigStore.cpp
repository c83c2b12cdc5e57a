/*
 * Keeps the remote configuration sources in one list, highest rank first, and answers typed
 * lookups from it. The number and boolean getters go through Typed, which asks Find for the raw
 * value and hands it to one of the RemoteValueAs conversions; GetString converts directly, as any
 * value has a text form. The mutex guards the list and is held while a source is being asked, but
 * conversion and the warning happen after it is released.
 */
#include "services/publisher/RemoteConfigStore.h"

#include <algorithm>
#include <utility>

#include "engine/storage/FloatText.h"
#include "engine/storage/Log.h"

namespace Services {

namespace {

// Only a value that is present but fails to convert is logged; a missing key gives the default
// silently. The first source with the key decides, so a malformed override yields the default even
// when a lower source holds a good value.
template <class T, class Convert>
T Typed(const RemoteConfigStore& store, std::string_view key, T defaultValue, std::string_view typeName,
        const std::string& defaultText, Convert convert) {
    const auto found = store.Find(key);
    if (!found) return defaultValue;
    if (const std::optional<T> value = convert(found->value)) return *value;
    Engine::Log::Warning("remote value \"" + std::string(key) + "\" from " + found->source + " is " +
                         DescribeRemoteValue(found->value) + ", not " + std::string(typeName) +
                         "; using the default " + defaultText);
    return defaultValue;
}

}  // namespace

void RemoteConfigStore::AddSource(std::unique_ptr<IRemoteConfigSource> source, RemoteSourceRank rank) {
    if (!source) return;
    std::lock_guard lock(mutex);
    // Stops at the first entry of equal or lower rank and inserts before it, which keeps the order
    // descending and puts the newcomer ahead of its equals. With ranks 2, 1, 0 stored, a new 1
    // gives 2, new 1, old 1, 0.
    const auto at =
        std::find_if(sources.begin(), sources.end(), [rank](const Entry& e) { return e.rank <= rank; });
    sources.insert(at, Entry{std::move(source), rank});
}

void RemoteConfigStore::Clear() {
    std::lock_guard lock(mutex);
    sources.clear();
}

std::size_t RemoteConfigStore::SourceCount() const {
    std::lock_guard lock(mutex);
    return sources.size();
}

std::optional<RemoteConfigStore::Found> RemoteConfigStore::Find(std::string_view key) const {
    // The mutex is not recursive, so a source must not call back into this store from its own Find
    // or Name.
    std::lock_guard lock(mutex);
    for (const Entry& entry : sources)
        if (std::optional<RemoteValue> value = entry.source->Find(key))
            return Found{std::move(*value), entry.source->Name()};
    return std::nullopt;
}

std::string RemoteConfigStore::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto found = Find(key);
    return found ? RemoteValueAsString(found->value) : std::string(defaultValue);
}

float RemoteConfigStore::GetFloat(std::string_view key, float defaultValue) const {
    return Typed<float>(*this, key, defaultValue, "a float", Engine::FloatToText(defaultValue),
                        RemoteValueAsFloat);
}

std::int32_t RemoteConfigStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return Typed<std::int32_t>(*this, key, defaultValue, "a 32-bit integer", std::to_string(defaultValue),
                               RemoteValueAsInt);
}

std::int64_t RemoteConfigStore::GetLong(std::string_view key, std::int64_t defaultValue) const {
    return Typed<std::int64_t>(*this, key, defaultValue, "a 64-bit integer", std::to_string(defaultValue),
                               RemoteValueAsLong);
}

bool RemoteConfigStore::GetBool(std::string_view key, bool defaultValue) const {
    return Typed<bool>(*this, key, defaultValue, "true or false", defaultValue ? "true" : "false",
                       RemoteValueAsBool);
}

}  // namespace Services
