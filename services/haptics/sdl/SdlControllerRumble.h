#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "services/haptics/IHaptics.h"

namespace Services {

// Rumbles the first game controller that can. Controllers plugged in later are found at the next
// preset, and one pulled out is let go of, so the game never has to care.
class SdlControllerRumble final : public IHaptics {
public:
    // Null, with the reason, when the controller subsystem cannot start (no SDL, no permission).
    // Having no controller at the moment is fine: presets are then silently skipped.
    static std::unique_ptr<SdlControllerRumble> Create(std::string* why = nullptr);
    ~SdlControllerRumble() override;
    SdlControllerRumble(const SdlControllerRumble&) = delete;
    SdlControllerRumble& operator=(const SdlControllerRumble&) = delete;

    void Play(HapticPreset preset) override;
    bool HasController();

    // Motor strengths (0..65535) and length of each preset.
    struct Pulse {
        uint16_t low;
        uint16_t high;
        uint32_t milliseconds;
    };
    static Pulse PulseOf(HapticPreset preset);

private:
    SdlControllerRumble() = default;
    bool FindController();
    void Release();
    void* controller = nullptr;  // SDL_GameController, kept opaque so no SDL header leaks out
};

}  // namespace Services
