/*
 * Checks how player progress is written to disk and read back, down to the single byte.
 * ActiveSaveData is turned into JSON text, and LocalDiskSaveManager writes it behind a byte order
 * mark and returns an empty result when no usable file exists. Tests place damaged or partial
 * files at SavePath and then load, so they cover the reader as much as the writer. The last test
 * does the same for the preference flags, which live in a separate store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/JsonRecord.h"
#include "engine/storage/PreferenceStore.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/LocalDiskSaveManager.h"
#include "game/core/PlayerPreferencesData.h"

namespace GameCoreTests {
namespace {

using Game::ActiveSaveData;
using VantorCore::LocalDiskSaveManager;
using VantorCore::UpgradeSaveData;

// The order of the keys and the form of the numbers, such as 0.0 for highDistance, are part of the
// expected text. A new, renamed or moved field has to be changed here too.
const std::string FreshRecord =
    R"({"levelNumber":0,"levelIndex":0,"score":0,"isRandom":false,"allUpgradeSaveDataList":[],"zoneSaveDataList":[],)"
    R"("gameVersion":"","hapticDisabled":false,"soundDisabled":false,"startUpgradeIncomeLevel":0,)"
    R"("startUpgradeLevelValueLevel":0,"startIncomeRewardedLevel":0,"startValueRewardedLevel":0,)"
    R"("levelEndRewardProgress":0,"ratingPopupShown":false,"ratingPopupShownSecondTime":false,)"
    R"("playedRandomLevelCount":0,"highScore":0,"highDistance":0.0,"levelEndCompleteCount":0,)"
    R"("endUpgradeShieldLevel":0,"endUpgradePowerLevel":0,"endShieldedRewardedLevel":0,"endPowerRewardedLevel":0,)"
    R"("remoteStoreForceLevels":"","lastGenericOfferShownLevelNumber":-1})";
// The UTF-8 byte order mark stands in front of the JSON text in the file and is not part of the
// record itself.
const std::string Bom = "\xEF\xBB\xBF";

using SaveDataTest = CoreFixture;

TEST_F(SaveDataTest, FreshRecordIsWrittenByteForByte) {
    LocalDiskSaveManager manager;
    EXPECT_EQ(manager.GetInGameSaveDataPath(), dataFolder.string() + "/SaveFile.vantor");
    ASSERT_TRUE(manager.Save(ActiveSaveData{}));
    EXPECT_EQ(ReadBytes(SavePath()), Bom + FreshRecord);
}

TEST_F(SaveDataTest, NoFileLoadsNothing) {
    LocalDiskSaveManager manager;
    // A missing file gives an empty optional and not a default record, so the caller can tell a
    // first start from a loaded save.
    EXPECT_FALSE(manager.Load<ActiveSaveData>().has_value());
}

TEST_F(SaveDataTest, MissingKeysKeepTheirDefaults) {
    // The text has no byte order mark, so this also shows that the mark is optional when reading.
    WriteBytes(SavePath(), R"({"levelNumber":5})");
    LocalDiskSaveManager manager;
    auto loaded = manager.Load<ActiveSaveData>();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->levelNumber, 5);
    EXPECT_EQ(loaded->lastGenericOfferShownLevelNumber, -1);
    ActiveSaveData expected;
    expected.levelNumber = 5;
    // Comparing the JSON text covers all written fields at once, so a new field is checked without
    // a further line here.
    EXPECT_EQ(Engine::ToJson(*loaded), Engine::ToJson(expected));
}

TEST_F(SaveDataTest, UnknownKeysAreIgnoredAndTheRoundTripKeepsEveryField) {
    ActiveSaveData data;
    data.levelNumber = 41;
    data.levelIndex = 3;
    data.score = 12;
    data.isRandom = true;
    data.SetUpgrade({"speed", 2, 3});
    data.SetUpgrade({"power", 1, 1});
    data.zoneSaveDataList.push_back({"z1", "z0", true, 50, false});
    // The queue is filled on purpose: only a list with entries can show that it is left out of the
    // file.
    data.previousLevelIndexList = {4, 5, 6};
    data.gameVersion = "1.2.3";
    data.hapticDisabled = true;
    data.highDistance = 123.25f;
    data.remoteStoreForceLevels = "5,10";
    data.lastGenericOfferShownLevelNumber = 7;
    LocalDiskSaveManager manager;
    ASSERT_TRUE(manager.Save(data));
    const std::string written = ReadBytes(SavePath());
    EXPECT_EQ(written.find("previousLevelIndexList"), std::string::npos);

    // A later version's extra key does not disturb reading.
    WriteBytes(SavePath(), written.substr(0, written.size() - 1) + R"(,"someFutureKey":[1,2]})");
    // The closing brace was cut off and added again after the extra key, so the file is still
    // valid JSON and only the key is unknown.
    auto loaded = manager.Load<ActiveSaveData>();
    ASSERT_TRUE(loaded.has_value());
    EXPECT_TRUE(loaded->previousLevelIndexList.empty()) << "the queue is never read back";
    data.previousLevelIndexList.clear();
    EXPECT_EQ(Engine::ToJson(*loaded), Engine::ToJson(data));
    // The list keeps the order in which the upgrades were set, so "speed" comes back before
    // "power".
    ASSERT_EQ(loaded->allUpgradeSaveDataList.size(), 2u);
    EXPECT_EQ(loaded->allUpgradeSaveDataList[0].upgradeKeyName, "speed");
}

// The game never counts below zero; a save that does was not written by it, and its value is not
// kept (nor saved again), while the rest of the record is.
TEST_F(SaveDataTest, NegativeLevelsAndMoneyAreNotKept) {
    struct Case {
        std::string text;
        int32_t levelNumber, score, highScore;
    };
    // Each field is judged by itself: a level number of -3 becomes 0 while the score of 40 next to
    // it stays. The smallest 32-bit value is included because it cannot be negated without
    // overflow, and the row of zeros marks the lowest value that is accepted.
    const std::vector<Case> cases = {
        {R"({"levelNumber": -3, "score": 40, "highScore": 5})", 0, 40, 5},
        {R"({"levelNumber": 7, "score": -2147483648, "highScore": 5})", 7, 0, 5},
        {R"({"levelNumber": -1, "score": -1, "highScore": -9})", 0, 0, 0},
        {R"({"levelNumber": 0, "score": 0, "highScore": 0})", 0, 0, 0},
    };
    LocalDiskSaveManager manager;
    for (const Case& c : cases) {
        // Adds the row's text to each failure message, since the checks below do not name the row.
        SCOPED_TRACE(c.text);
        WriteBytes(SavePath(), c.text);
        auto loaded = manager.Load<ActiveSaveData>();
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded->levelNumber, c.levelNumber);
        EXPECT_EQ(loaded->score, c.score);
        EXPECT_EQ(loaded->highScore, c.highScore);
    }
}

// An upgrade is found by its name, removed and added again at the end: a, b, c becomes b, c, a,
// and the count stays at 3.
TEST_F(SaveDataTest, SetUpgradeReplacesAndMovesToTheEnd) {
    ActiveSaveData data;
    data.SetAllUpgrades({{"a", 1, 1}, {"b", 1, 1}, {"c", 1, 1}});
    data.SetUpgrade({"a", 5, 2});
    ASSERT_EQ(data.allUpgradeSaveDataList.size(), 3u);
    EXPECT_EQ(data.allUpgradeSaveDataList[0], (UpgradeSaveData{"b", 1, 1}));
    EXPECT_EQ(data.allUpgradeSaveDataList[2], (UpgradeSaveData{"a", 5, 2}));
    // The argument refers to the very list that is being replaced, so clearing it before copying
    // would lose the records.
    data.SetAllUpgrades(data.allUpgradeSaveDataList);  // its own list: same records, same order
    EXPECT_EQ(data.allUpgradeSaveDataList[0].upgradeKeyName, "b");
    EXPECT_EQ(data.allUpgradeSaveDataList.size(), 3u);
}

// Progress returns to its defaults, with lastGenericOfferShownLevelNumber going back to -1 and the
// upgrades emptied. The game version, the haptic choice, the forced store levels and the zones
// stay.
TEST_F(SaveDataTest, ResetKeepsTheFieldsItShould) {
    ActiveSaveData data;
    data.levelNumber = 9;
    data.highDistance = 4.0f;
    data.lastGenericOfferShownLevelNumber = 3;
    data.gameVersion = "2.0";
    data.hapticDisabled = true;
    data.remoteStoreForceLevels = "4";
    data.zoneSaveDataList.push_back({"z", "", false, 1, true});
    data.SetUpgrade({"a", 1, 1});
    data.ResetValues();
    // Built from a fresh record plus the kept fields, so any other field that survived the reset
    // would show up in the comparison.
    ActiveSaveData expected;
    expected.gameVersion = "2.0";
    expected.hapticDisabled = true;
    expected.remoteStoreForceLevels = "4";
    expected.zoneSaveDataList.push_back({"z", "", false, 1, true});
    EXPECT_EQ(Engine::ToJson(data), Engine::ToJson(expected));
}

TEST_F(SaveDataTest, TruncatedSaveIsKeptAsideAndAFreshRecordIsUsed) {
    ActiveSaveData progress;
    progress.levelNumber = 33;
    LocalDiskSaveManager manager;
    ASSERT_TRUE(manager.Save(progress));
    const std::string whole = ReadBytes(SavePath());
    // Half of the file ends in the middle of the record, so the text cannot be parsed as JSON.
    const std::string truncated = whole.substr(0, whole.size() / 2);
    WriteBytes(SavePath(), truncated);

    EXPECT_FALSE(manager.Load<ActiveSaveData>().has_value());
    // The file is searched for by the start of its name, because the rest of the name is not
    // fixed. Exactly one copy may exist.
    const auto aside = FilesStartingWith("SaveFile.vantor.broken-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), truncated) << "the broken bytes are kept for a rescue";

    ASSERT_TRUE(manager.Save(ActiveSaveData{}));
    EXPECT_EQ(ReadBytes(SavePath()), Bom + FreshRecord);
    // Saving a new record must leave the copy untouched, or the old progress could no longer be
    // recovered.
    EXPECT_EQ(ReadBytes(aside[0]), truncated);
}

// The two faults stop the write at different points: after 20 bytes of the new content, and when
// the finished file should take the old one's place. In both cases the old file must stay
// complete, byte for byte.
TEST_F(SaveDataTest, InterruptedWriteKeepsThePreviousSaveAndDoesNotThrow) {
    ActiveSaveData progress;
    progress.levelNumber = 12;
    LocalDiskSaveManager manager;
    ASSERT_TRUE(manager.Save(progress));
    const std::string before = ReadBytes(SavePath());

    Engine::AtomicWriteFault crashMidWrite;
    crashMidWrite.failAfterBytes = 20;
    Engine::AtomicWriteFault crashBeforeRename;
    crashBeforeRename.failRename = true;
    for (const auto& fault : {crashMidWrite, crashBeforeRename}) {
        Engine::SetAtomicWriteFault(fault);
        progress.levelNumber = 13;
        // Starts as true, so the check below passes only if Save really returned false.
        bool saved = true;
        EXPECT_NO_THROW(saved = manager.Save(progress));
        EXPECT_FALSE(saved);
        // The fault is set globally, so it is cleared before the next round and before other tests
        // write files.
        Engine::ClearAtomicWriteFault();
        EXPECT_EQ(ReadBytes(SavePath()), before);
        auto loaded = manager.Load<ActiveSaveData>();
        ASSERT_TRUE(loaded.has_value());
        EXPECT_EQ(loaded->levelNumber, 12);
    }
}

TEST_F(SaveDataTest, PreferencesKeysAndDefaults) {
    // The keys are compared as literal text, because changing one would leave the value stored
    // under the old key unread.
    EXPECT_EQ(Game::PlayerPreferencesData::MusicKey, "VantorPlayerMusicNew");
    EXPECT_EQ(Game::PlayerPreferencesData::SoundKey, "VantorPlayerSound");
    EXPECT_EQ(Game::PlayerPreferencesData::HapticKey, "VantorPlayerHaptic");

    const auto file = dataFolder / "prefs.json";
    struct Case {
        std::string_view key;
        // The member pointers let each row drive its own getter and setter through the same
        // checks.
        bool (Game::PlayerPreferencesData::*get)();
        void (Game::PlayerPreferencesData::*set)(bool);
        bool defaultValue;
    };
    const std::vector<Case> table = {
        {"VantorPlayerMusicNew", &Game::PlayerPreferencesData::MusicDisabled,
         &Game::PlayerPreferencesData::SetMusicDisabled, true},
        {"VantorPlayerSound", &Game::PlayerPreferencesData::SoundDisabled,
         &Game::PlayerPreferencesData::SetSoundDisabled, false},
        {"VantorPlayerHaptic", &Game::PlayerPreferencesData::HapticDisabled,
         &Game::PlayerPreferencesData::SetHapticDisabled, false},
    };
    for (const auto& c : table) {
        Engine::PreferenceStore store(file);
        // With automatic saving off, a value found by the second store must have been written by
        // the setter itself.
        store.SetAutoSave(false);
        Game::PlayerPreferencesData prefs(store);
        EXPECT_FALSE(store.HasKey(c.key));
        EXPECT_EQ((prefs.*c.get)(), c.defaultValue) << c.key;
        // The fallback of -1 tells a missing key from a stored 0, so this proves that reading the
        // flag created it.
        EXPECT_EQ(store.GetInt(c.key, -1), c.defaultValue ? 1 : 0) << "the default is stored on first read";

        (prefs.*c.set)(!c.defaultValue);
        Engine::PreferenceStore reopened(file);  // what is on disk now
        EXPECT_EQ(reopened.GetInt(c.key, -1), c.defaultValue ? 0 : 1) << c.key << " was written at once";
        Game::PlayerPreferencesData again(reopened);
        EXPECT_EQ((again.*c.get)(), !c.defaultValue);
        // The file is removed so that the next row starts without stored keys.
        std::filesystem::remove(file);
    }
    // Any non-zero integer reads as disabled.
    Engine::PreferenceStore store(file);
    store.SetInt("VantorPlayerSound", 7);
    Game::PlayerPreferencesData prefs(store);
    EXPECT_TRUE(prefs.SoundDisabled());
    // The key already exists, so the call must leave the 7 alone and not write its default of 0.
    prefs.CheckAndCreateKey("VantorPlayerSound", 0);
    EXPECT_EQ(store.GetInt("VantorPlayerSound"), 7);
}

}  // namespace
}  // namespace GameCoreTests
