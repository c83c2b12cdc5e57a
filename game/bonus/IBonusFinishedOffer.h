#pragma once

#include <cstdint>

namespace Game {

class IPopup;

// The generic offer shown when the alternative bonus section has been completed. The offers feature
// implements it (GenericOfferController.OfferBonusFinished); with none in the build, or when it
// answers no popup, the level ends without waiting for one.
class IBonusFinishedOffer {
public:
    virtual ~IBonusFinishedOffer() = default;
    virtual IPopup* OfferBonusFinished(int32_t levelScore, int32_t multiplier) = 0;
};

}  // namespace Game
