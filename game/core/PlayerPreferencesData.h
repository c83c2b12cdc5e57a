#pragma once

#include <cstdint>
#include <string_view>

#include "engine/storage/PreferenceStore.h"

namespace Game {

// The music, sound and haptic switches, kept in the preference store as 1 (disabled) or 0.
class PlayerPreferencesData {
public:
    static constexpr std::string_view MusicKey = "VantorPlayerMusicNew";
    static constexpr std::string_view SoundKey = "VantorPlayerSound";
    static constexpr std::string_view HapticKey = "VantorPlayerHaptic";
    static constexpr bool DefaultDisableMusic = true;
    static constexpr bool DefaultDisableSound = false;
    static constexpr bool DefaultDisableHaptic = false;

    PlayerPreferencesData() : store(Engine::PreferenceStore::Instance()) {}
    explicit PlayerPreferencesData(Engine::PreferenceStore& preferenceStore) : store(preferenceStore) {}

    // Reading a switch that was never set stores its default first.
    bool MusicDisabled() { return Read(MusicKey, DefaultDisableMusic); }
    bool SoundDisabled() { return Read(SoundKey, DefaultDisableSound); }
    bool HapticDisabled() { return Read(HapticKey, DefaultDisableHaptic); }
    // Setting a switch writes the store to disk at once.
    void SetMusicDisabled(bool value) { Write(MusicKey, value); }
    void SetSoundDisabled(bool value) { Write(SoundKey, value); }
    void SetHapticDisabled(bool value) { Write(HapticKey, value); }

    void CheckAndCreateKey(std::string_view key, int32_t defaultValue);

private:
    bool Read(std::string_view key, bool defaultValue);
    void Write(std::string_view key, bool value);

    Engine::PreferenceStore& store;
};

}  // namespace Game
