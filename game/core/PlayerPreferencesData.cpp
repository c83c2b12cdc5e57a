/*
 * Maps boolean switches onto integers in the preference store: Read creates an absent key before
 * fetching it, any nonzero value counts as true, and Write ends with a save in either auto-save
 * mode.
 */
#include "game/core/PlayerPreferencesData.h"

namespace Game {

void PlayerPreferencesData::CheckAndCreateKey(std::string_view key, int32_t defaultValue) {
    if (!store.HasKey(key)) store.SetInt(key, defaultValue);
}

bool PlayerPreferencesData::Read(std::string_view key, bool defaultValue) {
    CheckAndCreateKey(key, defaultValue ? 1 : 0);
    return store.GetInt(key, defaultValue ? 1 : 0) != 0;
}

void PlayerPreferencesData::Write(std::string_view key, bool value) {
    store.SetInt(key, value ? 1 : 0);
    // With auto-save on, SetInt has already written the file.
    if (!store.AutoSave()) store.Save();
}

}  // namespace Game
