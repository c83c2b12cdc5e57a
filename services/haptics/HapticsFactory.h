#pragma once

#include <filesystem>
#include <memory>

#include "services/haptics/RecordingHaptics.h"

namespace Services {

struct HapticsOptions {
    // Where haptics.jsonl goes; empty means the game's data folder.
    std::filesystem::path dataFolder;
    // Also rumble a plugged-in game controller (window builds). Headless runs only record.
    bool rumble = false;
    RecordingHaptics::SecondsClock seconds;
};

// The haptics the game plays through: always the record, plus a controller's rumble when asked for
// and available in this build. Never null, never throws.
std::shared_ptr<IHaptics> CreateHaptics(const HapticsOptions& options = {});

// Whether this build can rumble controllers at all.
bool RumbleSupported();

}  // namespace Services
