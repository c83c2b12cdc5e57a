#pragma once

namespace Game {

// The costume stand the one-time special offer shows; a new level closes a leftover one.
class ISpecialOfferCostumeRoot {
public:
    virtual ~ISpecialOfferCostumeRoot() = default;
    virtual void Close() = 0;
};

}  // namespace Game
