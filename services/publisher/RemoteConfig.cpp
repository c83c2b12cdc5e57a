/*
 * Keeps one store for the whole process and forwards the static getters to it. Configuring empties
 * that store, then adds the file source and the command-line source, each with its rank, and logs
 * the problems collected on the way. Because it starts by emptying the store, a further source has
 * to be added after configuring, or it is lost.
 */
#include "services/publisher/RemoteConfig.h"

#include <exception>
#include <utility>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Log.h"
#include "services/publisher/JsonFileRemoteSource.h"
#include "services/publisher/OverrideRemoteSource.h"

namespace Services {

std::vector<std::string> RemoteConfig::Configure(std::optional<std::filesystem::path> file,
                                                 std::vector<std::string> overrides) {
    std::vector<std::string> problems;
    try {
        RemoteConfigStore& store = Store();
        store.Clear();

        // An empty path counts as not given, so it falls back to the default file in the data
        // folder.
        const bool given = file.has_value() && !file->empty();
        const std::filesystem::path path =
            given ? *file : Engine::DataFolder::Path() / std::filesystem::path(std::string(FileName));
        auto fileSource = std::make_unique<JsonFileRemoteSource>(path);
        // The source itself stays silent about an absent file, since only here is it known whether
        // someone asked for that file.
        if (given && !fileSource->Existed())
            problems.push_back("remote config " + path.string() + ": no such file; using defaults");
        // The problems are copied out before the source is moved into the store or discarded, as
        // the pointer is empty after the move.
        problems.insert(problems.end(), fileSource->Problems().begin(), fileSource->Problems().end());
        // A file that did not load is dropped here with its source; an empty but valid object is
        // still added, with a count of 0.
        if (fileSource->Loaded()) {
            Engine::Log::Info("remote config: " + std::to_string(fileSource->Count()) + " values from " +
                              path.string());
            store.AddSource(std::move(fileSource), RemoteSourceRank::File);
        }

        auto overrideSource = std::make_unique<OverrideRemoteSource>(overrides);
        problems.insert(problems.end(), overrideSource->Problems().begin(), overrideSource->Problems().end());
        if (overrideSource->Count() > 0)
            store.AddSource(std::move(overrideSource), RemoteSourceRank::CommandLine);
    } catch (const std::exception& e) {
        // The store was emptied first, so an exception leaves it with just the sources added
        // before it: none, or the file alone if the overrides failed.
        problems.push_back(std::string("remote config: cannot be set up (") + e.what() + "); using defaults");
    }
    for (const std::string& line : problems) Engine::Log::Warning(line);
    return problems;
}

void RemoteConfig::AddSource(std::unique_ptr<IRemoteConfigSource> source, RemoteSourceRank rank) {
    Store().AddSource(std::move(source), rank);
}

void RemoteConfig::Reset() {
    Store().Clear();
}

RemoteConfigStore& RemoteConfig::Store() {
    // Built on first use, so code that runs during static initialisation can reach it, and its
    // construction is thread-safe by the language's rules.
    static RemoteConfigStore store;
    return store;
}

std::string RemoteConfig::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}
float RemoteConfig::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
std::int32_t RemoteConfig::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}
std::int64_t RemoteConfig::GetLong(std::string_view key, std::int64_t defaultValue) {
    return Store().GetLong(key, defaultValue);
}
bool RemoteConfig::GetBool(std::string_view key, bool defaultValue) {
    return Store().GetBool(key, defaultValue);
}

}  // namespace Services
