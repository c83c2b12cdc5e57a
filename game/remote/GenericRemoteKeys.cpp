/*
 * Answers three upgrade switches by handing a shared key and a fixed fallback to
 * PublisherExtension::GetRemoteBool, so they take the same path as other remote booleans.
 */
#include "game/remote/GenericRemoteKeys.h"

#include <string_view>

#include "game/remote/PublisherExtension.h"

namespace Game {

namespace {
constexpr std::string_view NoKey{};
}

bool GenericRemoteKeys::EnableRewardedButtonForUpgrades() {
    return PublisherExtension::GetRemoteBool(NoKey, false);
}

bool GenericRemoteKeys::EnablePriceButtonForUpgrades() {
    return PublisherExtension::GetRemoteBool(NoKey, true);
}

bool GenericRemoteKeys::EnableNormalButtonForUpgrades() {
    return PublisherExtension::GetRemoteBool(NoKey, false);
}

}  // namespace Game
