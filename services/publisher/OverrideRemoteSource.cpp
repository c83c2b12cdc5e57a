/*
 * Splits command-line texts into a map of key to text once, at construction, and wraps the stored
 * text in a remote value when a lookup finds its key.
 */
#include "services/publisher/OverrideRemoteSource.h"

namespace Services {

OverrideRemoteSource::OverrideRemoteSource(const std::vector<std::string>& overrides) {
    for (const std::string& entry : overrides) {
        const auto equals = entry.find('=');
        // "=5" has its separator at 0, so its key would be empty; "fog=" passes and holds an empty
        // text.
        if (equals == std::string::npos || equals == 0) {
            problems.push_back("--remote \"" + entry + "\": expected KEY=VALUE; ignored");
            continue;
        }
        values.insert_or_assign(entry.substr(0, equals), entry.substr(equals + 1));
    }
}

std::optional<RemoteValue> OverrideRemoteSource::Find(std::string_view key) const {
    const auto found = values.find(key);
    if (found == values.end()) return std::nullopt;
    return RemoteValue(found->second);
}

}  // namespace Services
