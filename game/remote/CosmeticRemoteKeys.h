#pragma once

// Remote keys of the cosmetic store, all texts; the cosmetic manager supplies their defaults and
// parses them.

#include <string_view>

namespace Game {

struct CosmeticRemoteKeys {
    CosmeticRemoteKeys() = delete;

    static constexpr std::string_view CostumeKey = "v1_shop_costume_property";
    static constexpr std::string_view AccessoryKey = "v1_shop_accessory_property";
    static constexpr std::string_view EndGameRewardKey = "v1_shop_end_game_reward";
};

}  // namespace Game
