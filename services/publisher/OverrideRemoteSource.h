#pragma once

// Remote values given on the command line as KEY=VALUE (--remote v0_enable_fog=false), so a
// tester can try a tuning without editing a file. Each value is text; the typed getters parse it
// by the same rules as a text in the file. The first '=' splits key from value, so a value may
// itself hold '='; a later override of the same key replaces an earlier one.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/publisher/IRemoteConfigSource.h"

namespace Services {

class OverrideRemoteSource final : public IRemoteConfigSource {
public:
    explicit OverrideRemoteSource(const std::vector<std::string>& overrides);

    std::optional<RemoteValue> Find(std::string_view key) const override;
    std::string Name() const override { return "--remote"; }

    // One line per override that was not KEY=VALUE with a non-empty key; those are ignored.
    const std::vector<std::string>& Problems() const { return problems; }
    std::size_t Count() const { return values.size(); }

private:
    std::map<std::string, std::string, std::less<>> values;
    std::vector<std::string> problems;
};

}  // namespace Services
