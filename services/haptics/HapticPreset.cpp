/*
 * Translates presets to names and back by searching one shared table, so both directions agree.
 */
#include "services/haptics/HapticPreset.h"

#include <array>
#include <utility>

namespace Services {

namespace {
constexpr std::array<std::pair<HapticPreset, std::string_view>, 4> Names{{
    {HapticPreset::SoftImpact, "SoftImpact"},
    {HapticPreset::Success, "Success"},
    {HapticPreset::Failure, "Failure"},
    {HapticPreset::MediumImpact, "MediumImpact"},
}};
}  // namespace

std::string_view HapticPresetName(HapticPreset preset) {
    for (const auto& [p, name] : Names)
        if (p == preset) return name;
    // Reached by a value the table lacks; HapticPresetFromName has no entry for this text and
    // gives nullopt for it.
    return "Unknown";
}

std::optional<HapticPreset> HapticPresetFromName(std::string_view name) {
    for (const auto& [p, n] : Names)
        if (n == name) return p;
    return std::nullopt;
}

}  // namespace Services
