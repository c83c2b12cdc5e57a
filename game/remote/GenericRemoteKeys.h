#pragma once

// Switches of the framework's upgrade card. They were never given remote keys, so they read with
// an empty key and always answer their defaults; giving one a key later is a one-line change.

namespace Game {

struct GenericRemoteKeys {
    GenericRemoteKeys() = delete;

    static bool EnableRewardedButtonForUpgrades();  // false
    static bool EnablePriceButtonForUpgrades();     // true
    static bool EnableNormalButtonForUpgrades();    // false
};

}  // namespace Game
