#pragma once

#include <optional>
#include <string_view>

namespace Services {

// The patterns the game asks the device's vibration motor for.
enum class HapticPreset { SoftImpact, Success, Failure, MediumImpact };

// The name written to the record ("SoftImpact", ...), and back.
std::string_view HapticPresetName(HapticPreset preset);
std::optional<HapticPreset> HapticPresetFromName(std::string_view name);

}  // namespace Services
