#pragma once

#include <cstdint>

namespace Game {

// The generic offers a level may show at its start; the controller throttles and builds them.
class IGenericOfferController {
public:
    virtual ~IGenericOfferController() = default;
    virtual void OfferStartWithScore(int32_t targetValue) = 0;
    virtual void OfferStartUpgradeLevelValue(int32_t targetValue) = 0;
    virtual void OfferStartUpgradeIncomeValue(int32_t targetValue) = 0;
    virtual void OfferEndUpgradeShieldValue(int32_t targetValue) = 0;
    virtual void OfferEndUpgradePowerValue(int32_t targetValue) = 0;
};

}  // namespace Game
