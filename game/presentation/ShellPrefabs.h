#pragma once

namespace Game::ShellPrefabs {

// Prefab names of the shell's screens and texts.
inline constexpr const char* GameCanvas = "UI/GameCanvas";
inline constexpr const char* LogoCanvas = "UI/LogoCanvas";
inline constexpr const char* LoadingCanvas = "UI/LoadingCanvas";
inline constexpr const char* FloatingText = "UI/FloatingText";
inline constexpr const char* ComboText = "UI/ComboText";
inline constexpr const char* FloatingCanvas = "UI/FloatingCanvas";
// Pieces other features register; the game canvas takes them in when they exist.
inline constexpr const char* SettingsPanel = "UI/SettingsPanel";
inline constexpr const char* SpinWheel = "UI/SpinWheel";
inline constexpr const char* LevelEndProgress = "UI/LevelEndProgress";
inline constexpr const char* StartUpgradePanel = "UI/StartUpgradePanel";
inline constexpr const char* EndUpgradeChoice = "UI/EndUpgradeChoice";
inline constexpr const char* TimedProgress = "UI/TimedProgress";

// Where the settings panel draws among the canvases: over the store (20), the popups (40) and the
// floating texts (50), under the fader and the advert screen.
inline constexpr int SettingsSortOrder = 60;

// Registers every builder above that this shell owns; registering again replaces them.
void Register();

}  // namespace Game::ShellPrefabs
