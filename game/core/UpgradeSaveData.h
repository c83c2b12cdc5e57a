#pragma once

#include <cstdint>
#include <string>

#include "engine/storage/RecordFields.h"

namespace VantorCore {

// The saved state of one framework upgrade, kept in the game save's upgrade list.
struct UpgradeSaveData {
    std::string upgradeKeyName;
    int32_t upgradeLevel = 0;
    int32_t upgradePurchaseCount = 0;

    bool operator==(const UpgradeSaveData&) const = default;
};

}  // namespace VantorCore

template <>
struct Engine::RecordFields<VantorCore::UpgradeSaveData> {
    using T = VantorCore::UpgradeSaveData;
    static constexpr auto fields = std::make_tuple(Field("upgradeKeyName", &T::upgradeKeyName),
                                                   Field("upgradeLevel", &T::upgradeLevel),
                                                   Field("upgradePurchaseCount", &T::upgradePurchaseCount));
};
