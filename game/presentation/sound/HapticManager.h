#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/IInitializable.h"
#include "services/haptics/IHaptics.h"

namespace Game {

// Gives the device's vibration presets, at most one every GateSeconds: a burst of events (a row of
// collectables) is felt as one tap, not a buzz.
class HapticManager : public Engine::Component, public VantorCore::IInitializable {
public:
    static constexpr double GateSeconds = 0.5;

    bool IsDisable = false;

    void Initialize() override { isInitialized = true; }
    bool IsInitialized() const { return isInitialized; }
    // The layout without a settings panel keeps the switch in the save.
    void SetButtonStatusOnInitialize(const ActiveSaveData& saveData) { IsDisable = saveData.hapticDisabled; }

    void GiveSoftHaptic();
    void GiveSuccessHaptic();
    void GiveFailureHaptic();
    void GiveMediumHaptic();

    // Whether a preset would play now. The gate runs on unscaled time, so a paused game's buttons
    // still answer and a disabled manager never keeps it shut.
    bool CanGive() const;

    // Where presets go; until one is given, the stand-in that records them in the data folder.
    void SetHaptics(std::shared_ptr<Services::IHaptics> output) { haptics = std::move(output); }
    Services::IHaptics& Haptics();

private:
    void Give(Services::HapticPreset preset);

    std::shared_ptr<Services::IHaptics> haptics;
    bool isInitialized = false;
    bool givenOnce = false;
    double lastGivenAt = 0;
};

}  // namespace Game
