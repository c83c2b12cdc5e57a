/*
 * Checks how remote text becomes number lists, curve overrides and switches. The Parse functions
 * are tested on plain text, while the SetRemote functions also go through a key lookup and so run
 * on the FreshRemote fixture. Lists are lenient and drop only the pieces that do not parse; curve
 * overrides are strict and refuse the whole text. SetCurve is tested apart from any text, as the
 * step that rewrites the keys.
 */
#include "game/remote/GeneralHelperRemote.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "RemoteTestSupport.h"
#include "game/remote/RemoteKeys.h"

namespace {

namespace Helper = Game::GeneralHelperRemote;
using Variables = std::map<std::int32_t, float>;

class GeneralHelperRemoteTest : public RemoteTestSupport::FreshRemote {};

// One list text, the number of positions to read from it, and the expected numbers by position.
struct ListCase {
    std::string value;
    std::int32_t count;
    Variables expected;
};

TEST(RemoteVariables, ListsKeepThePositionsThatParse) {
    // Positions are never closed up: "1,,2.5,x" gives 1 at position 0 and 2.5 at position 2, with
    // nothing stored for 1 and 3. A count of zero or less reads nothing. A number too large for a
    // float, such as 1e50, is dropped, while 1e-50 is too small and is kept as 0.
    const ListCase cases[] = {
        {"1,,2.5,x", 5, {{0, 1.0f}, {2, 2.5f}}},
        {"30,40", 5, {{0, 30.0f}, {1, 40.0f}}},
        {" ", 5, {}},
        {"", 5, {}},
        {"\t\n", 3, {}},
        {"1,2,3,4,5,6,7", 6, {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}}},  // beyond the count: ignored
        {"1,2,3", 0, {}},
        {"1,2,3", -1, {}},
        {" 1 , 2 ,3", 3, {{0, 1}, {1, 2}, {2, 3}}},  // blanks around a piece are allowed by the number
        {",,,4", 4, {{3, 4}}},
        {"4,,,", 4, {{0, 4}}},
        {"-1.5,+2,.5,5.", 4, {{0, -1.5f}, {1, 2}, {2, 0.5f}, {3, 5}}},
        {"1e2,2E-1", 2, {{0, 100}, {1, 0.2f}}},
        {"0x10,inf,nan,1.5.1,1;2", 5, {}},
        {"1 2,3", 2, {{1, 3}}},
        {"7", 1, {{0, 7}}},
        {"1e50,1e-50", 2, {{1, 0.0f}}},
    };
    for (const auto& c : cases) {
        // The quotes make empty and blank texts visible in a failure message.
        SCOPED_TRACE("\"" + c.value + "\" count " + std::to_string(c.count));
        EXPECT_EQ(Helper::ParseRemoteVariables(c.value, c.count), c.expected);
    }
}

TEST_F(GeneralHelperRemoteTest, SetRemoteVariablesReadsTheRemoteText) {
    // Positions 1 (empty) and 3 ("x") do not parse, so three of the five are left.
    Remote({std::string(Game::RemoteKeys::GenericOfferWeightSettings) + "=10,,30,x,50"});
    EXPECT_EQ(Helper::SetRemoteVariables(Game::RemoteKeys::GenericOfferWeightSettings, 5),
              (Variables{{0, 10}, {2, 30}, {4, 50}}));
    // Absent key: the caller's default text is parsed (every caller passes "").
    EXPECT_TRUE(Helper::SetRemoteVariables(Game::RemoteKeys::GenericOfferBonusFinishedSettings, 2).empty());
    // The key has no remote value, so the third argument is parsed just as remote text would be.
    EXPECT_EQ(Helper::SetRemoteVariables("other_list", 2, "3,4"), (Variables{{0, 3}, {1, 4}}));
}

struct CurveCase {
    std::string value;
    std::optional<Helper::CurveOverride> expected;
};

TEST(RemoteCurve, OnlyThreeValidNumbersMakeACurveOverride) {
    // The order is level, minimum, maximum. The level must be a plain integer, so "1e2" is refused
    // there although "1e1" is fine as a value, and 3000000000 is refused as beyond a signed 32-bit
    // integer. The parser does not compare the two values: 0.5 with -3 is accepted.
    const CurveCase cases[] = {
        {"100,1,2", Helper::CurveOverride{100, 1.0f, 2.0f}},
        {" 50 , 0.5 , -3 ", Helper::CurveOverride{50, 0.5f, -3.0f}},
        {"+7,1e1,.25", Helper::CurveOverride{7, 10.0f, 0.25f}},
        {"0,1,2", Helper::CurveOverride{0, 1.0f, 2.0f}},
        {"100,1", std::nullopt},
        {"a,1,2", std::nullopt},
        {"100.5,1,2", std::nullopt},  // the level is an integer
        {"1e2,1,2", std::nullopt},
        {"100,1,2,3", std::nullopt},
        {"100,,2", std::nullopt},
        {"100,1,inf", std::nullopt},
        {"100,nan,2", std::nullopt},
        {"0x64,1,2", std::nullopt},
        {"3000000000,1,2", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {",,", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.value + "\"");
        const auto parsed = Helper::ParseRemoteCurve(c.value);
        // Asserted, so that past the next line both optionals are known to hold a value.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value());
        if (!parsed) continue;
        EXPECT_EQ(parsed->maxLevel, c.expected->maxLevel);
        EXPECT_EQ(parsed->minValue, c.expected->minValue);
        EXPECT_EQ(parsed->maxValue, c.expected->maxValue);
    }
}

// Runs from (0, 5) to (10, 50), which matches no override used here, so an unwanted change shows
// up in the keys.
Engine::Curve AuthoredCurve() {
    return Engine::Curve::Linear(0.0f, 5.0f, 10.0f, 50.0f);
}

// Reduces a curve to its time and value pairs in stored order, so that curves can be compared with
// ==. Anything else a key may carry is not compared.
std::vector<std::pair<float, float>> KeysOf(const Engine::Curve& curve) {
    std::vector<std::pair<float, float>> keys;
    for (const auto& k : curve.Keys()) keys.emplace_back(k.time, k.value);
    return keys;
}

TEST_F(GeneralHelperRemoteTest, ACurveOverrideRebuildsTheCurve) {
    Remote({std::string(Game::RemoteKeys::StartUpgradeLevelOverridePriceCurve) + "=100,1,2"});
    Engine::Curve curve = AuthoredCurve();
    EXPECT_TRUE(Helper::SetRemoteCurve(Game::RemoteKeys::StartUpgradeLevelOverridePriceCurve, curve));
    EXPECT_EQ(KeysOf(curve), (std::vector<std::pair<float, float>>{{0.0f, 1.0f}, {100.0f, 2.0f}}));
    // Halfway between (0, 1) and (100, 2): 1 + 50 / 100 = 1.5.
    EXPECT_FLOAT_EQ(curve.Evaluate(50.0f), 1.5f);
    EXPECT_FLOAT_EQ(curve.Evaluate(250.0f), 2.0f);  // held flat after the last key
    EXPECT_FLOAT_EQ(curve.Evaluate(-5.0f), 1.0f);
}

TEST_F(GeneralHelperRemoteTest, AnythingButACurveOverrideLeavesTheCurveAlone) {
    for (const char* value : {"100,1", "a,1,2", "", "  ", "1,2,3,4"}) {
        SCOPED_TRACE(value);
        // The same key is used in each round and the getters keep their first answer, so without
        // this the later texts would never be read.
        Game::PublisherExtension::ClearCaches();
        Remote({std::string("curve_key=") + value});
        Engine::Curve curve = AuthoredCurve();
        EXPECT_FALSE(Helper::SetRemoteCurve("curve_key", curve));
        EXPECT_EQ(KeysOf(curve), KeysOf(AuthoredCurve()));
    }
    // No remote value at all: the default text "" leaves it too.
    Engine::Curve curve = AuthoredCurve();
    EXPECT_FALSE(Helper::SetRemoteCurve(Game::RemoteKeys::EndUpgradePowerOverrideValueCurve, curve));
    EXPECT_EQ(KeysOf(curve), KeysOf(AuthoredCurve()));
}

TEST(SetCurve, ReplacesTheEndKeysOfACurve) {
    struct Case {
        const char* name;
        std::vector<std::pair<float, float>> before;
        float minValue, maxValue, maxTime;
        std::vector<std::pair<float, float>> after;
    };
    // The first key becomes (0, minValue) and the last (maxTime, maxValue), with keys in between
    // untouched. Keys stay sorted by time, so a maxTime of -5 puts the maximum in front. With a
    // maxTime of 0 both ends fall on the same time and only the minimum remains.
    const Case cases[] = {
        {"two keys", {{0, 5}, {10, 50}}, 1, 2, 200, {{0, 1}, {200, 2}}},
        {"empty curve", {}, 1, 2, 200, {{0, 1}, {200, 2}}},
        {"one key", {{3, 3}}, 1, 2, 200, {{0, 1}, {200, 2}}},
        {"three keys keep the middle one", {{0, 5}, {4, 9}, {10, 50}}, 1, 2, 200, {{0, 1}, {4, 9}, {200, 2}}},
        {"max time 0 keeps the first key", {{0, 5}, {10, 50}}, 1, 2, 0, {{0, 1}}},
        {"negative max time", {{0, 5}, {10, 50}}, 1, 2, -5, {{-5, 2}, {0, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Curve curve;
        for (const auto& [t, v] : c.before) curve.AddKey(t, v);
        Helper::SetCurve(curve, c.minValue, c.maxValue, c.maxTime);
        EXPECT_EQ(KeysOf(curve), c.after);
    }
}

TEST(ConvertToBool, TrueOnlyAboveZero) {
    // There is no tolerance around zero: even the smallest positive float is true. Negative zero
    // equals zero, and NaN is not greater than anything, so both are false.
    const std::pair<float, bool> cases[] = {
        {1.0f, true},
        {0.0001f, true},
        {std::numeric_limits<float>::denorm_min(), true},
        {std::numeric_limits<float>::infinity(), true},
        {0.0f, false},
        {-0.0f, false},
        {-1.0f, false},
        {-std::numeric_limits<float>::infinity(), false},
        {std::numeric_limits<float>::quiet_NaN(), false},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(Helper::ConvertToBool(value), expected);
    }
}

}  // namespace
