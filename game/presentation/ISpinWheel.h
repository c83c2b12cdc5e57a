#pragma once

#include <cstdint>

namespace Game {

// The multiplier meter the win screen opens with the level's money. It arrives with the bonus
// finale; until then the win screen simply shows no meter.
class ISpinWheel {
public:
    virtual ~ISpinWheel() = default;
    virtual void Build(int32_t levelScore) = 0;
    // Shows or hides the meter's object.
    virtual void SetActive(bool active) = 0;
};

}  // namespace Game
