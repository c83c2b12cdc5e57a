/*
 * Pins the text format in which cosmetic items are saved and sent: an element is a name,
 * comma-separated values and a closing slash, and a text is a run of elements. The plain tests
 * write elements, compare them character by character and read them back. The parameterized ones
 * give broken texts to the readers and compare the names kept and the reasons given for each skip.
 * Tests built on QuietLog can also compare the warnings that reached the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/Log.h"
#include "game/cosmetic/CosmeticEncoder.h"

namespace {

using Game::CosmeticEncoder;
using Game::CosmeticFlags;

CosmeticFlags Saved(bool purchased, bool showed, bool unlocked) {
    CosmeticFlags f;
    f.purchased = purchased;
    f.showed = showed;
    f.unlocked = unlocked;
    return f;
}

// Replaces the log's sink with a recording one for the length of a test. The sink holds a pointer
// to the fixture, so it must be gone before the fixture is destroyed; TearDown sees to that even
// when an ASSERT ends the test early.
class QuietLog : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view m) {
            // The message is a string_view and owns nothing, so a std::string copy is kept for
            // reading after the log call.
            if (level >= Engine::LogLevel::Warning) warnings.emplace_back(m);
        });
    }
    void TearDown() override { Engine::Log::ResetSink(); }
    std::vector<std::string> warnings;
};

using SavedEntries = QuietLog;

TEST_F(SavedEntries, AreWrittenExactlyAndReadBackToTheSameBytes) {
    EXPECT_EQ(CosmeticEncoder::GetVariationKey("Robot", Saved(true, false, false)), "Robot,1,0,0/");
    // Every combination of the three saved flags, one list element each, survives reading and
    // writing again byte for byte, in the list's order.
    std::vector<std::string> list;
    // Bits 0, 1 and 2 of the counter stand for purchased, showed and unlocked: 5 gives
    // "Item5,1,0,1/", and 0 to 7 cover the eight combinations.
    for (int bits = 0; bits < 8; ++bits)
        list.push_back(CosmeticEncoder::GetVariationKey("Item" + std::to_string(bits),
                                                        Saved(bits & 1, bits & 2, bits & 4)));
    std::string joined;
    for (const auto& element : list) joined += element;
    const auto parsed = CosmeticEncoder::GetCosmeticFlags(joined);
    ASSERT_EQ(parsed.size(), 8u);
    std::string rewritten;
    // Walks the list and not the parsed map, so the rewritten text follows the list whatever order
    // the map keeps.
    for (const auto& element : list) {
        const std::string name = CosmeticEncoder::GetVaritionName(element);
        rewritten += CosmeticEncoder::GetVariationKey(name, parsed.at(name));
    }
    EXPECT_EQ(rewritten, joined);
    // Only the three saved flags come back; the other six stay false.
    const CosmeticFlags all = parsed.at("Item7");
    EXPECT_TRUE(all.purchased && all.showed && all.unlocked);
    EXPECT_FALSE(all.allowed || all.eventBased || all.available || all.free || all.rewarded || all.priced);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(SavedEntries, EmptyTextIsAnEmptyMapAndTwoElementsAreTwoNames) {
    EXPECT_TRUE(CosmeticEncoder::GetCosmeticFlags("").empty());
    const auto two = CosmeticEncoder::GetCosmeticFlags("Robot,1,0,0/Cat,0,1,0/");
    ASSERT_EQ(two.size(), 2u);
    EXPECT_TRUE(two.at("Robot").purchased);
    EXPECT_TRUE(two.at("Cat").showed);
    EXPECT_FALSE(two.at("Cat").purchased);
}

TEST(RemoteEntries, AreWrittenInTheirFieldOrderAndReadBack) {
    CosmeticFlags f;
    f.allowed = true;
    f.available = true;
    f.priced = true;
    // Eight values: the name, six flags and the cost. The flags set here land in the first, third
    // and sixth flag places.
    EXPECT_EQ(CosmeticEncoder::GetRemoteVariationKey("Cap", f, 250), "Cap,1,0,1,0,0,1,250/");
    // Only `free` set: the one true flag is free, with the listed cost; the saved flags stay false.
    const auto flags = CosmeticEncoder::GetRemoteCosmeticFlags("Hat,0,0,0,1,0,0,35/");
    const auto costs = CosmeticEncoder::GetRemoteCosmeticCost("Hat,0,0,0,1,0,0,35/");
    CosmeticFlags onlyFree;
    onlyFree.free = true;
    EXPECT_EQ(flags.at("Hat"), onlyFree);
    EXPECT_EQ(costs.at("Hat"), 35);
}

TEST(RewardEntries, AreWrittenAndReadBack) {
    EXPECT_EQ(CosmeticEncoder::GetVariationEndGameRewardKey("Crown", true, 12), "Crown,1,12/");
    // The result is a pair of maps keyed by name: whether the reward is on, then its level. A
    // disabled entry such as Cap is still in both, so leaving it off the track is up to the
    // caller.
    const auto [enabled, order] = CosmeticEncoder::TryGetVariationOrder("Crown,1,12/Cap,0,3/");
    EXPECT_TRUE(enabled.at("Crown"));
    EXPECT_FALSE(enabled.at("Cap"));
    EXPECT_EQ(order.at("Crown"), 12);
    EXPECT_EQ(order.at("Cap"), 3);
}

TEST(EncoderValues, BooleansAreExactlyOneAndNamesEndAtTheFirstComma) {
    EXPECT_EQ(CosmeticEncoder::BoolToString(true), "1");
    EXPECT_EQ(CosmeticEncoder::BoolToString(false), "0");
    // Only the exact text "1" is true. Nothing is trimmed or parsed as a number, so "1 " and "01"
    // are false.
    for (const char* no : {"0", "01", "true", " 1", "1 ", ""})
        EXPECT_FALSE(CosmeticEncoder::StringToBool(no)) << no;
    EXPECT_TRUE(CosmeticEncoder::StringToBool("1"));
    EXPECT_EQ(CosmeticEncoder::GetVaritionName("Robot,1,0,0/"), "Robot");
    EXPECT_EQ(CosmeticEncoder::GetVaritionName("Robot"), "Robot");
}

// Texts from a save or the remote that break their format: nothing throws, the good entries are
// kept, and each bad one is named in a warning saying why it was skipped.
struct MalformedCase {
    // Becomes part of the gtest name, so it must be unique and free of spaces and punctuation.
    const char* name;
    enum Reader { SavedList, RemoteFlags, RemoteCosts, Rewards } reader;
    std::string text;
    std::vector<std::string> kept;
    // Number of skip lines expected. With 0 the text is passed over silently and `because` is not
    // looked at.
    size_t skipped;
    const char* because;  // in every skipped line
};

// QuietLog already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class MalformedTexts : public QuietLog, public ::testing::WithParamInterface<MalformedCase> {};

// Runs the reader the case asks for and reduces its map to the names, so that maps with different
// value types can be compared with one list. The reader fills `skipped` through the pointer.
std::vector<std::string> Names(const MalformedCase& c, CosmeticEncoder::Skipped& skipped) {
    std::vector<std::string> names;
    auto collect = [&](const auto& map) {
        for (const auto& [k, v] : map) names.push_back(k);
    };
    switch (c.reader) {
        case MalformedCase::SavedList:
            collect(CosmeticEncoder::GetCosmeticFlags(c.text, &skipped));
            break;
        case MalformedCase::RemoteFlags:
            collect(CosmeticEncoder::GetRemoteCosmeticFlags(c.text, &skipped));
            break;
        case MalformedCase::RemoteCosts:
            collect(CosmeticEncoder::GetRemoteCosmeticCost(c.text, &skipped));
            break;
        case MalformedCase::Rewards:
            // Only the second map, the orders, is compared; the enabled map is not looked at here.
            collect(CosmeticEncoder::TryGetVariationOrder(c.text, &skipped).second);
            break;
    }
    return names;
}

TEST_P(MalformedTexts, SkipTheBadEntryAndSayWhy) {
    const MalformedCase& c = GetParam();
    CosmeticEncoder::Skipped skipped;
    std::vector<std::string> names;
    ASSERT_NO_THROW(names = Names(c, skipped));
    EXPECT_EQ(names, c.kept);
    ASSERT_EQ(skipped.size(), c.skipped);
    for (const auto& line : skipped) EXPECT_NE(line.find(c.because), std::string::npos) << line;
    // The same lines reach the log, so a player's report shows them.
    EXPECT_EQ(warnings, skipped);
}

// The counts in the messages include the name: "Robot,1" has 2 values where a saved element needs
// 4. Bare names and empty stretches between slashes are dropped without a message. Number checks
// are strict: a leading space or plus, letters, and digits as many as 99999999999 are refused.
// RemoteCostWithSpace uses the flags reader, which shows that a bad cost drops the entry there
// too, although the cost is not part of that result.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedTexts,
    ::testing::Values(
        MalformedCase{"SavedTooShort",
                      MalformedCase::SavedList,
                      "Robot,1/Cat,1,0,0/",
                      {"Cat"},
                      1,
                      "has 2 values, expected 4"},
        MalformedCase{
            "SavedNoName", MalformedCase::SavedList, ",1,1,1/Cat,1,0,0/", {"Cat"}, 1, "has no name"},
        MalformedCase{"SavedTwice",
                      MalformedCase::SavedList,
                      "Cat,1,0,0/Cat,0,0,0/",
                      {"Cat"},
                      1,
                      "We have this key Cat"},
        MalformedCase{"SavedLoneNames", MalformedCase::SavedList, "Robot/Cat/", {}, 0, ""},
        MalformedCase{"SavedSlashesOnly", MalformedCase::SavedList, "////", {}, 0, ""},
        MalformedCase{"RemoteTooShort",
                      MalformedCase::RemoteFlags,
                      "Cap,1,0,1/Hat,1,0,1,0,0,1,5/",
                      {"Hat"},
                      1,
                      "has 4 values, expected 8"},
        MalformedCase{"RemoteCostNotANumber",
                      MalformedCase::RemoteCosts,
                      "Cap,1,0,1,0,0,1,cheap/",
                      {},
                      1,
                      "\"cheap\" is not a whole number"},
        MalformedCase{"RemoteCostTooLarge",
                      MalformedCase::RemoteCosts,
                      "Cap,1,0,1,0,0,1,99999999999/",
                      {},
                      1,
                      "is not a whole number"},
        MalformedCase{"RemoteCostWithSpace",
                      MalformedCase::RemoteFlags,
                      "Cap,1,0,1,0,0,1, 5/",
                      {},
                      1,
                      "is not a whole number"},
        MalformedCase{"RemoteTwice",
                      MalformedCase::RemoteCosts,
                      "Cap,1,0,1,0,0,1,5/Cap,1,0,1,0,0,1,9/",
                      {"Cap"},
                      1,
                      "We have this key Cap"},
        MalformedCase{"RewardOrderNotANumber",
                      MalformedCase::Rewards,
                      "Crown,1,twelve/Cap,1,3/",
                      {"Cap"},
                      1,
                      "\"twelve\" is not a whole number"},
        MalformedCase{
            "RewardOrderWithPlus", MalformedCase::Rewards, "Crown,1,+4/", {}, 1, "is not a whole number"},
        MalformedCase{
            "RewardTooShort", MalformedCase::Rewards, "Crown,1/", {}, 1, "has 2 values, expected 3"}),
    [](const auto& param) { return std::string(param.param.name); });

// The malformed cases compare names only; this one checks whose values win. Nothing is merged from
// the second entry: Cat stays purchased and does not pick up unlocked from 0,1,1, and the cost of
// Cap stays 5, not 9.
TEST_F(SavedEntries, OfTwoEntriesWithOneNameTheFirstCounts) {
    const auto flags = CosmeticEncoder::GetCosmeticFlags("Cat,1,0,0/Cat,0,1,1/");
    EXPECT_TRUE(flags.at("Cat").purchased);
    EXPECT_FALSE(flags.at("Cat").unlocked);
    const auto costs = CosmeticEncoder::GetRemoteCosmeticCost("Cap,1,0,1,0,0,1,5/Cap,1,0,1,0,0,1,9/");
    EXPECT_EQ(costs.at("Cap"), 5);
}

}  // namespace
