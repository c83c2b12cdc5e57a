#pragma once

namespace Game::SoundPrefabs {

// The settings panel the interface shell takes in when it exists.
inline constexpr const char* SettingsPanel = "UI/SettingsPanel";
// The audio manager with its four sources and the synthesised clips, for the persistent scene.
inline constexpr const char* AudioManager = "Audio/AudioManager";
// The haptic manager (it records to the data folder until given another output).
inline constexpr const char* HapticManager = "Audio/HapticManager";

// Registers the builders above; registering again replaces them.
void Register();
void Unregister();

}  // namespace Game::SoundPrefabs
