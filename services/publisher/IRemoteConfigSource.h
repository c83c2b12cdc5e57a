#pragma once

// Where remote configuration values come from: a local JSON file and command-line overrides
// today, the publisher's service over HTTP later. A source answers lookups only; typing the
// answer for the caller's getter is the store's job, so every source behaves alike.

#include <optional>
#include <string>
#include <string_view>

#include "services/publisher/RemoteValue.h"

namespace Services {

class IRemoteConfigSource {
public:
    virtual ~IRemoteConfigSource() = default;

    // The value held for `key`, or nothing. Called on the main thread; a source that fills itself
    // from another thread must make this safe itself.
    virtual std::optional<RemoteValue> Find(std::string_view key) const = 0;

    // Names the source in messages: a file path, "--remote".
    virtual std::string Name() const = 0;
};

}  // namespace Services
