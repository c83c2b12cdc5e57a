/*
 * Plays vibration presets through an output created on first use, all of them sharing one time
 * gate.
 */
#include "game/presentation/sound/HapticManager.h"

#include "engine/time/Time.h"
#include "services/haptics/HapticsFactory.h"

namespace Game {

namespace {
// Frame times are floats: thirty frames of 1/60 s must count as the half second they are.
constexpr double ClockSlack = 1e-6;
}  // namespace

Services::IHaptics& HapticManager::Haptics() {
    if (!haptics) haptics = Services::CreateHaptics();
    return *haptics;
}

bool HapticManager::CanGive() const {
    // The first preset passes whatever the clock reads; lastGivenAt means nothing until then.
    return !givenOnce || Engine::Time::UnscaledTime() - lastGivenAt >= GateSeconds - ClockSlack;
}

void HapticManager::Give(Services::HapticPreset preset) {
    if (IsDisable || !CanGive()) return;
    // Stamped only when a preset goes out, so dropped requests don't lengthen the wait: after one
    // at 10.0 s, 10.3 is dropped and 10.5 plays.
    givenOnce = true;
    lastGivenAt = Engine::Time::UnscaledTime();
    Haptics().Play(preset);
}

void HapticManager::GiveSoftHaptic() {
    Give(Services::HapticPreset::SoftImpact);
}
void HapticManager::GiveSuccessHaptic() {
    Give(Services::HapticPreset::Success);
}
void HapticManager::GiveFailureHaptic() {
    Give(Services::HapticPreset::Failure);
}
void HapticManager::GiveMediumHaptic() {
    Give(Services::HapticPreset::MediumImpact);
}

}  // namespace Game
