#pragma once

// Generic access to the remote getters, picked by the type of a value the caller already holds:
// text, float, int32 and int64 go to their getters, anything else has no remote form. Nothing in
// the game needs it today; it is here for framework code that tunes fields generically.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/remote/PublisherExtension.h"

namespace Game {

class Remote {
public:
    Remote() = delete;

    // `value` only selects the getter (its type is what counts); the answer is for `keyName`.
    template <class T>
    static std::optional<T> GetRemoteValue(const T& value, std::string_view keyName, const T& defaultValue) {
        (void)value;
        if constexpr (std::is_same_v<T, std::string>)
            return PublisherExtension::GetRemoteString(keyName, defaultValue);
        else if constexpr (std::is_same_v<T, float>)
            return PublisherExtension::GetRemoteFloat(keyName, defaultValue);
        else if constexpr (std::is_same_v<T, std::int32_t>)
            return PublisherExtension::GetRemoteInt(keyName, defaultValue);
        else if constexpr (std::is_same_v<T, std::int64_t>)
            return PublisherExtension::GetRemoteLong(keyName, defaultValue);
        else
            return std::nullopt;
    }
};

}  // namespace Game
