// remote-config.json: any bytes give values the typed getters can read, or problems to report.
#include "FuzzSupport.h"
#include "game/remote/PublisherExtension.h"
#include "game/remote/RemoteKeyCatalog.h"
#include "services/publisher/JsonFileRemoteSource.h"
#include "services/publisher/RemoteConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSupport::QuietLog();
    auto source =
        Services::JsonFileRemoteSource::FromText(FuzzSupport::Text(data, size), "remote-config.json");
    // The remote config and the extension's caches belong to the process, and a fuzzer runs many
    // inputs in one process. Both are cleared before the new source goes in, or a value read from
    // an earlier input could answer for this one and a trap could not be repeated from its input
    // alone.
    Services::RemoteConfig::Reset();
    Game::PublisherExtension::ClearCaches();
    Services::RemoteConfig::AddSource(std::move(source), Services::RemoteSourceRank::File);
    // Every key the game reads, through the getter the game reads it with and its range check.
    for (const Game::RemoteKeyInfo& info : Game::RemoteKeyCatalog()) {
        switch (info.type) {
            case Game::RemoteKeyType::Float: {
                const float v = Game::PublisherExtension::GetRemoteFloat(info.key, 1.0f);
                // A result equal to the fallback passes unchecked, because 1 may itself lie
                // outside a key's range. With a range of 5 to 60, a returned 1 passes and a
                // returned 61 traps.
                if (info.HasRange() && v != 1.0f && !info.InRange(v)) __builtin_trap();
                break;
            }
            case Game::RemoteKeyType::Int: {
                const int v = Game::PublisherExtension::GetRemoteInt(info.key, 1);
                // The same rule for whole numbers: the fallback 1 is exempt, and other results
                // must lie within the key's range.
                if (info.HasRange() && v != 1 && !info.InRange(v)) __builtin_trap();
                break;
            }
            case Game::RemoteKeyType::Long:
                (void)Game::PublisherExtension::GetRemoteLong(info.key, 1);
                break;
            case Game::RemoteKeyType::Bool:
                (void)Game::PublisherExtension::GetRemoteBool(info.key, false);
                break;
            default:
                (void)Game::PublisherExtension::GetRemoteString(info.key, "");
                break;
        }
    }
    return 0;
}
