/*
 * Runs a cosmetic manager on a small catalogue and checks how it combines that catalogue with a
 * saved record, remote overrides and the player's level. A test that needs a save or overrides
 * sets them before StartManager, then looks at the manager's lists, reward track and record, the
 * file on disk or the collected log lines. levelNumber counts from zero, so 4 means that level 5
 * is being played, and it may also change after the start. The parameterized suites cover the
 * reward percentage and damaged saves and remote values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "CosmeticTestSupport.h"
#include "game/cosmetic/CosmeticEncoder.h"

namespace {

using CosmeticTestSupport::CosmeticFixture;
using Game::CosmeticManager;

std::vector<std::string> NamesOf(const auto& list) {
    std::vector<std::string> names;
    for (const auto* item : list) names.push_back(item->cosmeticName);
    return names;
}

// Matches part of a line, so a test need not repeat the whole message. An empty list gives false.
bool AnyContains(const std::vector<std::string>& lines, const std::string& part) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

using CosmeticManagerTest = CosmeticFixture;

TEST_F(CosmeticManagerTest, AFreshInstallListsEveryItemWearsTheDefaultsAndTracksTheRewards) {
    StartManager();
    // Without a save, each element takes its flags from the catalogue and the list takes the
    // catalogue's order.
    EXPECT_EQ(SavedCostumes(), (std::vector<std::string>{"Classic,1,1,1/", "Stripes,0,1,0/", "Robot,0,0,0/",
                                                         "Spots,0,1,0/", "Ghost,0,0,0/"}));
    EXPECT_EQ(manager->SaveData().AccessoryList,
              (std::vector<std::string>{"None,1,1,1/", "Hat,0,1,0/", "Cap,0,0,0/"}));
    EXPECT_EQ(manager->GetCurrentCostumeData()->cosmeticName, "Classic");
    EXPECT_EQ(manager->GetCurrentAccessoryData()->cosmeticName, "None");
    std::vector<std::pair<int32_t, std::string>> track;
    // Costumes and accessories share one track keyed by level: Hat is an accessory and stands
    // between two costumes.
    for (const auto& [level, item] : manager->RewardTrack()) track.emplace_back(level, item->cosmeticName);
    EXPECT_EQ(track,
              (std::vector<std::pair<int32_t, std::string>>{{2, "Stripes"}, {3, "Hat"}, {5, "Spots"}}));
    EXPECT_EQ(manager->MaxLevel(), 5);
    // The record is on disk at once, with a byte-order mark, in the field order of the record.
    EXPECT_EQ(
        ReadSave(),
        "\xEF\xBB\xBF{\"CostumeList\":[\"Classic,1,1,1/\",\"Stripes,0,1,0/\",\"Robot,0,0,0/\",\"Spots,0,1,0/"
        "\","
        "\"Ghost,0,0,0/\"],\"CurrentCostume\":\"Classic\",\"AccessoryList\":[\"None,1,1,1/\",\"Hat,0,1,0/\","
        "\"Cap,0,0,0/\"],\"CurrentAccessory\":\"None\",\"LastUnlockedCosmeticLevel\":0}");
}

TEST_F(CosmeticManagerTest, SavedEntriesMergeInTheirOrderAndTheRemoteOverTheCatalogue) {
    // A partial record: the accessory list and the last unlocked level are absent, and the start
    // has to cope. Robot is owned, Stripes is only unlocked, and Gone has no catalogue item.
    WriteSave(R"({"CostumeList":["Robot,1,0,0/","Stripes,0,1,1/","Gone,1,0,0/"],"CurrentCostume":"Robot"})");
    Remote({"v1_shop_costume_property=Robot,1,0,1,0,0,1,999/Spots,1,0,0,0,1,0,0/"});
    StartManager();
    // Owned items keep their element where it was; the others get a fresh one at the end, in the
    // catalogue's order; an element of an item no longer in the catalogue stays.
    EXPECT_EQ(SavedCostumes(), (std::vector<std::string>{"Robot,1,0,0/", "Gone,1,0,0/", "Classic,1,1,1/",
                                                         "Stripes,0,1,1/", "Spots,0,1,0/", "Ghost,0,0,0/"}));
    EXPECT_EQ(manager->GetCurrentCostumeData()->cosmeticName, "Robot");
    const Game::CostumeData* robot = manager->GetSpecificCostumeData("Robot");
    EXPECT_TRUE(robot->flags.purchased);  // the save's ownership, merged into the copy
    EXPECT_EQ(robot->cost, 999);          // the remote's price
    const Game::CostumeData* spots = manager->GetSpecificCostumeData("Spots");
    EXPECT_FALSE(spots->flags.available);
    EXPECT_TRUE(spots->flags.rewarded);
    EXPECT_TRUE(spots->flags.showed);  // kept from the catalogue: the remote does not carry it
    // Stripes was earned already, so it is no longer on the track.
    EXPECT_FALSE(manager->RewardTrack().contains(2));
    // The catalogue's own item is untouched.
    EXPECT_EQ(Catalogue()->costumeContainer.costumeDataList[2]->cost, 300);
}

TEST_F(CosmeticManagerTest, TheStoreListSortsByRewardOrderAndKeepsTheSavedOrderAmongEquals) {
    // Ghost is not allowed in the catalogue, so this override is what puts it on the list.
    // Together with Robot it gives two items without a reward level, the equals that the sort must
    // leave in saved order.
    Remote({"v1_shop_costume_property=Ghost,1,0,1,0,0,1,50/"});
    StartManager();
    // Defaults first, then rewards by level, then everything else in saved order.
    EXPECT_EQ(NamesOf(manager->GetCostumeDataList()),
              (std::vector<std::string>{"Classic", "Stripes", "Spots", "Robot", "Ghost"}));
    // Buying takes Robot's element out and writes it again at the end of the saved list. Robot and
    // Ghost tie in the sort, so that move alone swaps them in the store.
    manager->PurchaseCostume(*manager->GetSpecificCostumeData("Robot"));
    EXPECT_EQ(SavedCostumes().back(), "Robot,1,0,0/");
    EXPECT_EQ(NamesOf(manager->GetCostumeDataList()),
              (std::vector<std::string>{"Classic", "Stripes", "Spots", "Ghost", "Robot"}));
}

TEST_F(CosmeticManagerTest, AnItemNeitherAvailableNorOwnedIsNotListed) {
    Remote({"v1_shop_costume_property=Robot,1,0,0,0,0,1,300/"});
    StartManager();
    const auto names = NamesOf(manager->GetCostumeDataList());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Robot"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Ghost"), 0);  // not allowed at all
    // The purchase goes through although the item is unavailable, and ownership alone then brings
    // it onto the list.
    manager->PurchaseCostume(*manager->GetSpecificCostumeData("Robot"));
    const auto owned = NamesOf(manager->GetCostumeDataList());
    EXPECT_EQ(std::count(owned.begin(), owned.end(), "Robot"), 1);
}

// One span of the reward track. The level in play is levelNumber + 1, and the expected share is
// (level - lastUnlocked) / (reward - lastUnlocked), held between 0 and 1: for 4, 8 and 5 that is
// (6 - 4) / (8 - 4) = 0.5. An empty span would divide by zero and has to give 1.
struct PercentCase {
    int32_t lastUnlocked;
    int32_t reward;
    int32_t levelNumber;
    float expected;
};

class RewardPercent : public CosmeticFixture, public ::testing::WithParamInterface<PercentCase> {};

TEST_P(RewardPercent, IsTheShareOfTheSpanPlayedHeldWithinZeroAndOne) {
    const PercentCase& c = GetParam();
    WriteSave(R"({"LastUnlockedCosmeticLevel":)" + std::to_string(c.lastUnlocked) + "}");
    // The override replaces the catalogue's track as a whole. Otherwise Hat at level 3, and not
    // Stripes at 8, would be next for a player on level 2.
    Remote({"v1_shop_end_game_reward=Stripes,1," + std::to_string(c.reward) + "/"});
    levelNumber = c.levelNumber;
    StartManager();
    float percent = -5.0f;
    const Game::CosmeticData* next = manager->GetNextEndRewardedCosmeticData(percent);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->cosmeticName, "Stripes");
    EXPECT_FLOAT_EQ(percent, c.expected);
    // Asking for the next reward also stores it in the manager: the two Current getters then give
    // the same percent and the same item pointer.
    EXPECT_FLOAT_EQ(manager->CurrentPercent(), c.expected);
    EXPECT_EQ(manager->CurrentEndRewardedCosmeticData(), next);
}

// In the last case the save says 9 while level 3 is in play, so the raw share is (3 - 9) / (12 -
// 9) = -2 and is held at 0.
INSTANTIATE_TEST_SUITE_P(Cases, RewardPercent,
                         ::testing::Values(PercentCase{4, 8, 5, 0.5f},   // level 6 of the span 4..8
                                           PercentCase{4, 8, 7, 1.0f},   // level 8: the reward completes
                                           PercentCase{4, 8, 3, 0.0f},   // level 4: the span starts
                                           PercentCase{0, 8, 1, 0.25f},  // level 2 of 0..8
                                           PercentCase{8, 8, 7, 1.0f},   // an empty span is complete
                                           PercentCase{9, 12, 2, 0.0f}   // a save ahead of the level
                                           ));

// The catalogue's last reward is at 5, and the check compares levelNumber itself with it. At 4,
// level 5 is in play and its reward can still be won, so the track is not over; at 5 it is.
TEST_F(CosmeticManagerTest, TheTrackIsOverFromItsLastRewardLevelOn) {
    StartManager();
    for (int32_t n : {0, 3, 4}) {
        levelNumber = n;
        EXPECT_FALSE(manager->CheckOverMaxLevel()) << n;
    }
    for (int32_t n : {5, 6, 1000}) {
        levelNumber = n;
        EXPECT_TRUE(manager->CheckOverMaxLevel()) << n;
    }
}

TEST_F(CosmeticManagerTest, AnEmptyTrackIsOverAtOnceAndHasNoNextReward) {
    // The one listed entry is switched off and nothing from the catalogue's track fills in, so no
    // level has a reward.
    Remote({"v1_shop_end_game_reward=Stripes,0,2/"});
    StartManager();
    EXPECT_TRUE(manager->RewardTrack().empty());
    EXPECT_EQ(manager->MaxLevel(), 0);
    EXPECT_TRUE(manager->CheckOverMaxLevel());
    float percent = 0.0f;
    EXPECT_EQ(manager->GetNextEndRewardedCosmeticData(percent), nullptr);
    // -1 stands for no next reward; 0 would mean a span that has only begun.
    EXPECT_FLOAT_EQ(percent, -1.0f);
}

TEST_F(CosmeticManagerTest, AfterTheLastRewardNothingStaysArmedForTheNextLevels) {
    levelNumber = 4;  // playing level 5, the last reward's
    StartManager();
    float percent = 0.0f;
    // The lookup goes by the level in play, so the answer is Spots at 5 even though Stripes and
    // Hat have not been unlocked yet.
    const Game::CosmeticData* next = manager->GetNextEndRewardedCosmeticData(percent);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->cosmeticName, "Spots");
    EXPECT_FLOAT_EQ(percent, 1.0f);
    manager->UnlockCostume(*next, true);
    EXPECT_EQ(manager->SaveData().LastUnlockedCosmeticLevel, 5);
    // The win moves the save on; the next level comes up and does not ask for a reward.
    levelNumber = 5;
    // Coming round to Init makes the manager work out the next reward again. If it kept Spots and
    // its percent of 1, the reward already given would be asked for again.
    states->ChangeGameState(VantorCore::GameState::Finished);
    states->ChangeGameState(VantorCore::GameState::Init);
    EXPECT_TRUE(manager->CheckOverMaxLevel());
    EXPECT_EQ(manager->CurrentEndRewardedCosmeticData(), nullptr);
    // The stored percent goes back to 0, unlike the -1 that GetNextEndRewardedCosmeticData writes
    // when it finds no reward.
    EXPECT_FLOAT_EQ(manager->CurrentPercent(), 0.0f);
    EXPECT_EQ(manager->SaveData().LastUnlockedCosmeticLevel, 5);
}

TEST_F(CosmeticManagerTest, UnlocksThePlayerHasPlayedPastAreCaughtUpAMomentAfterStart) {
    levelNumber = 4;
    StartManager();
    // The catch-up is delayed, so directly after the start the level 2 reward is still locked
    // although level 5 is in play.
    EXPECT_FALSE(manager->GetSpecificCostumeData("Stripes")->flags.unlocked);
    world.RunFrames(12);  // 0.2 s
    EXPECT_TRUE(manager->GetSpecificCostumeData("Stripes")->flags.unlocked);
    EXPECT_TRUE(manager->GetSpesificAccessoryData("Hat")->flags.unlocked);
    EXPECT_FALSE(manager->GetSpecificCostumeData("Spots")->flags.unlocked);  // its level is being played
    // Only the items are caught up. LastUnlockedCosmeticLevel stays put here, while unlocking the
    // level-end reward in the test above moves it to 5.
    EXPECT_EQ(manager->SaveData().LastUnlockedCosmeticLevel, 0);
    EXPECT_EQ(SavedCostumes().back(), "Stripes,0,1,1/");
}

TEST_F(CosmeticManagerTest, TheCatchUpKeepsTheOwnershipTheSaveHolds) {
    // Owned, but never listed: its saved element is the only record that the player has it.
    WriteSave(R"({"CostumeList":["Stripes,1,0,0/"]})");
    levelNumber = 4;
    StartManager();
    world.RunFrames(12);
    const auto flags = Game::CosmeticEncoder::GetCosmeticFlags(SavedCostumes().back());
    ASSERT_TRUE(flags.contains("Stripes"));
    EXPECT_TRUE(flags.at("Stripes").purchased);
    EXPECT_TRUE(flags.at("Stripes").unlocked);
    const std::vector<std::string> saved = SavedCostumes();
    // rfind from position 0 is a prefix test, and the comma keeps a longer name from matching. One
    // match means that the old element was replaced, not doubled.
    EXPECT_EQ(std::count_if(saved.begin(), saved.end(),
                            [](const std::string& e) { return e.rfind("Stripes,", 0) == 0; }),
              1);
}

TEST_F(CosmeticManagerTest, TwoRewardsForOneLevelKeepTheFirstAndSaySo) {
    // Stripes and Spots both claim level 4, but the track holds one item per level. Hat at 6 shows
    // that entries after the clash are still taken.
    Remote({"v1_shop_end_game_reward=Stripes,1,4/Spots,1,4/Hat,1,6/"});
    StartManager();
    ASSERT_TRUE(manager->RewardTrack().contains(4));
    EXPECT_EQ(manager->RewardTrack().at(4)->cosmeticName, "Stripes");
    EXPECT_EQ(manager->MaxLevel(), 6);
    EXPECT_TRUE(AnyContains(warnings, "level-end reward Spots skipped"))
        << ::testing::PrintToString(warnings);
}

TEST_F(CosmeticManagerTest, DefaultsThatAreNotOwnedUnlockedAndAvailableAreReported) {
    std::string json = CosmeticTestSupport::SmallCatalogue;
    for (const char* owned : {R"(["allowed", "purchased", "available", "showed", "unlocked"])"}) {
        // Replaces each occurrence of the full flag list. The search starts from the front every
        // time and ends because the shorter list does not contain the text searched for.
        for (size_t at = json.find(owned); at != std::string::npos; at = json.find(owned))
            json.replace(at, std::string(owned).size(), R"(["allowed"])");
    }
    StartManager(Catalogue(json));
    for (const char* message :
         {"Default Costume must be purchased", "Default Costume must be unlocked",
          "Default Accessory must be purchased", "Default Accessory must be unlocked",
          "Default Costume must be available: Classic", "Default Accessory must be available: None"})
        EXPECT_TRUE(AnyContains(debugLines, message)) << message;
    EXPECT_EQ(manager->GetCurrentCostumeData()->cosmeticName, "Classic");
}

TEST_F(CosmeticManagerTest, SelectionRaisesTheChangeAndSavesAndAnUnknownNameDoesNothing) {
    StartManager();
    std::vector<std::string> worn;
    std::vector<std::string> particles;
    // The handlers write into locals of this test, so both connections are cut at the end, before
    // the vectors go out of scope.
    auto a = manager->OnChangeCurrentCostume.Connect(
        [&](Game::CostumeData& d) { worn.push_back(d.cosmeticName); });
    auto b = manager->OnChangeCurrentCostumeParticle().Connect(
        [&](const std::string& p) { particles.push_back(p); });
    manager->ChangeCurrentCostume("Stripes");
    manager->ChangeCurrentCostume("Nobody");
    EXPECT_EQ(worn, std::vector<std::string>{"Stripes"});
    EXPECT_EQ(particles, std::vector<std::string>{"PinkCollectable"});
    EXPECT_EQ(manager->CurrentCollectableCollectParticle(), "PinkCollectable");
    // No frames have run, so the selection was written to disk by the call itself, and the unknown
    // name did not overwrite it.
    EXPECT_NE(ReadSave().find("\"CurrentCostume\":\"Stripes\""), std::string::npos);
    a.Disconnect();
    b.Disconnect();
}

// Cosmetic saves as a player's disk may hold them: none stops the start, each is reported, and the
// game goes on with a usable record.
struct SaveCase {
    const char* name;
    std::string text;
    const char* reported;  // part of a warning
    // True when the file cannot be parsed at all and is set aside under a .broken name. A file
    // with single bad fields is not set aside.
    bool movedAside;
    const char* wearing;
};

class MalformedSave : public CosmeticFixture, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(MalformedSave, StartsWithAUsableRecordAndSaysWhatItSkipped) {
    const SaveCase& c = GetParam();
    WriteSave(c.text);
    ASSERT_NO_THROW(StartManager());
    EXPECT_TRUE(AnyContains(warnings, c.reported)) << ::testing::PrintToString(warnings);
    ASSERT_NE(manager->GetCurrentCostumeData(), nullptr);
    EXPECT_EQ(manager->GetCurrentCostumeData()->cosmeticName, c.wearing);
    bool aside = false;
    for (const auto& entry : std::filesystem::directory_iterator(data))
        aside = aside || entry.path().filename().string().find("CosmeticSaveFile.vantor.broken") == 0;
    EXPECT_EQ(aside, c.movedAside);
    // What is on disk now reads back whole, with every item listed once.
    const auto flags = Game::CosmeticEncoder::GetCosmeticFlags([&] {
        // Each element ends in a slash, so joining them gives one text that the encoder can read.
        std::string all;
        for (const auto& e : SavedCostumes()) all += e;
        return all;
    }());
    for (const char* item : {"Classic", "Stripes", "Robot", "Spots", "Ghost"})
        EXPECT_TRUE(flags.contains(item)) << item;
    EXPECT_EQ(ReadSave().rfind("\xEF\xBB\xBF{\"CostumeList\":[", 0), 0u);
}

// NotJson and Empty cannot be parsed, so nothing of them is used. The others lose only the bad
// part: with a number for CostumeList, CurrentCostume is still read and Robot is worn. In
// LevelIsAText, Nope is no known costume, so the default is worn.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSave,
    ::testing::Values(
        SaveCase{"NotJson", "{{{ not a save", "CosmeticSaveFile.vantor", true, "Classic"},
        SaveCase{"Empty", "", "CosmeticSaveFile.vantor", true, "Classic"},
        SaveCase{"ListIsANumber", R"({"CostumeList": 5, "CurrentCostume": "Robot"})", "CostumeList", false,
                 "Robot"},
        SaveCase{"ShortAndForeignElements", R"({"CostumeList": ["Robot,1/", 7, "Classic,1,1,1/"]})",
                 "entry \"Robot,1\" skipped", false, "Classic"},
        SaveCase{"DuplicateElements",
                 R"({"CostumeList": ["Robot,1,0,0/", "Robot,0,0,0/"], "CurrentCostume": "Robot"})",
                 "We have this key Robot", false, "Robot"},
        SaveCase{"LevelIsAText", R"({"LastUnlockedCosmeticLevel": "x", "CurrentCostume": "Nope"})",
                 "LastUnlockedCosmeticLevel", false, "Classic"}),
    [](const auto& param) { return std::string(param.param.name); });

// Remote values are as untrusted as saves.
struct RemoteCase {
    const char* name;
    std::string overrideLine;
    const char* reported;
};

class MalformedRemote : public CosmeticFixture, public ::testing::WithParamInterface<RemoteCase> {};

TEST_P(MalformedRemote, KeepsTheCatalogueForWhatItCannotReadAndSaysSo) {
    const RemoteCase& c = GetParam();
    Remote({c.overrideLine});
    ASSERT_NO_THROW(StartManager());
    EXPECT_TRUE(AnyContains(warnings, c.reported)) << ::testing::PrintToString(warnings);
    // 300 is Robot's catalogue price. Two cases try to override Robot and fail; in the others this
    // shows that a bad reward or accessory value leaves the costumes alone.
    EXPECT_EQ(manager->GetSpecificCostumeData("Robot")->cost, 300);
    EXPECT_EQ(NamesOf(manager->GetCostumeDataList()).front(), "Classic");
}

// The counts include the name, so "Robot,1,0" has 3 values of 8. In AccessoryTooShort the expected
// warning fits "Cap,1"; Hat is a bare name with a single value.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedRemote,
    ::testing::Values(
        RemoteCase{"ShortProperty", "v1_shop_costume_property=Robot,1,0/", "has 3 values, expected 8"},
        RemoteCase{"CostNotANumber", "v1_shop_costume_property=Robot,1,0,1,0,0,1,lots/",
                   "\"lots\" is not a whole number"},
        RemoteCase{"OrderNotANumber", "v1_shop_end_game_reward=Spots,1,soon/",
                   "\"soon\" is not a whole number"},
        RemoteCase{"AccessoryTooShort", "v1_shop_accessory_property=Hat/Cap,1/", "has 2 values"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(CosmeticManagerTest, OfTwoRemoteEntriesForOneItemTheFirstCounts) {
    // The second entry would switch the flags off and set the price to 9. None of that may reach
    // the item, as entries with one name are not merged.
    Remote({"v1_shop_costume_property=Robot,1,0,1,0,0,1,5/Robot,0,0,0,0,0,0,9/"});
    StartManager();
    EXPECT_EQ(manager->GetSpecificCostumeData("Robot")->cost, 5);
    EXPECT_TRUE(manager->GetSpecificCostumeData("Robot")->flags.allowed);
    EXPECT_TRUE(AnyContains(warnings, "We have this key Robot"));
}

}  // namespace
