/*
 * Owns a list of haptic outputs, ignores null ones when added, and passes each preset to them in
 * the order of adding.
 */
#include "services/haptics/FanOutHaptics.h"

namespace Services {

void FanOutHaptics::Add(std::unique_ptr<IHaptics> output) {
    if (output) outputs.push_back(std::move(output));
}

void FanOutHaptics::Play(HapticPreset preset) {
    for (const auto& output : outputs) output->Play(preset);
}

}  // namespace Services
