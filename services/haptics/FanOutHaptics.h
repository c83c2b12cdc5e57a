#pragma once

#include <memory>
#include <vector>

#include "services/haptics/IHaptics.h"

namespace Services {

// Plays every preset on each of its outputs in turn (the record, and a controller's rumble).
class FanOutHaptics final : public IHaptics {
public:
    void Add(std::unique_ptr<IHaptics> output);
    void Play(HapticPreset preset) override;
    size_t OutputCount() const { return outputs.size(); }

private:
    std::vector<std::unique_ptr<IHaptics>> outputs;
};

}  // namespace Services
