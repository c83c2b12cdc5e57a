#pragma once

#include "services/haptics/HapticPreset.h"

namespace Services {

// The device's haptics library, as the game sees it: fire a preset and forget it. Implementations
// never throw and never block the frame.
class IHaptics {
public:
    virtual ~IHaptics() = default;
    virtual void Play(HapticPreset preset) = 0;
};

}  // namespace Services
