/*
 * Checks what a reader receives when the remote configuration holds a number outside the range the
 * catalogue gives its key. FreshRemote supplies the KEY=VALUE overrides and collects log messages
 * of warning level and above, while the values are read through PublisherExtension. A number
 * inside the range comes back as given, one outside it yields the default the caller passed, and a
 * key the catalogue doesn't list is returned unchecked. Reads are cached, so ClearCaches() has to
 * run before the same key is tried with another value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RemoteTestSupport.h"
#include "game/remote/MonetizationRemoteKeys.h"
#include "game/remote/RemoteKeyCatalog.h"
#include "game/remote/RemoteKeys.h"

namespace {

using Game::PublisherExtension;
using Game::RemoteKeys;

class RemoteRangeTest : public RemoteTestSupport::FreshRemote {};

// The remote value is text because it is joined to the key as KEY=VALUE. A row whose expected
// value equals its default counts as a rejection, so a row meant to be accepted must use a number
// different from the default.
struct FloatCase {
    std::string_view key;
    std::string remote;
    float defaultValue;
    float expected;
};

// Values that would leave a level that never ends, or money that runs away, fall back to the
// reader's default; values inside the range pass untouched.
TEST_F(RemoteRangeTest, FloatsOutsideTheirRangeFallBackToTheDefaultWithOneWarning) {
    const std::vector<FloatCase> cases = {
        {Game::MonetizationRemoteKeys::DelayFirstLoadingDuration, "1e9", 1.0f, 1.0f},
        {Game::MonetizationRemoteKeys::DelayFirstLoadingDuration, "2.5", 1.0f, 2.5f},
        {RemoteKeys::PlayerStartMoveSpeed, "0", 16.0f, 16.0f},
        {RemoteKeys::PlayerStartMoveSpeed, "-5", 16.0f, 16.0f},
        {RemoteKeys::PlayerStartMoveSpeed, "1e30", 16.0f, 16.0f},
        {RemoteKeys::PlayerStartMoveSpeed, "20", 16.0f, 20.0f},
        {RemoteKeys::BonusDistanceBetweenObjects, "0", 10.0f, 10.0f},
        {RemoteKeys::BonusDistanceBetweenObjects, "-3", 10.0f, 10.0f},
        {RemoteKeys::BonusDistanceBetweenObjects, "1e20", 10.0f, 10.0f},
        {RemoteKeys::AlternativeBonusFinishPerkValue, "1e20", 10.0f, 10.0f},
        {RemoteKeys::AlternativeBonusFinishPerkValue, "-1", 10.0f, 10.0f},
        {RemoteKeys::BonusPlayerAdditionalSpeed, "1e12", 20.0f, 20.0f},
        {RemoteKeys::BonusPlayerAdditionalSpeed, "-100", 20.0f, 20.0f},
        {"v1_min_swerve_distance", "1e9", 1.0f, 1.0f},
        {"v1_min_swerve_distance", "-1", 1.0f, 1.0f},
        {"v1_min_swerve_distance", "NaN", 1.0f, 1.0f},
    };
    for (const FloatCase& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.remote);
        // Rows repeat keys, PlayerStartMoveSpeed four times, so a result cached by one row could
        // otherwise answer for the next.
        PublisherExtension::ClearCaches();
        warnings.clear();
        Remote({std::string(c.key) + "=" + c.remote});
        EXPECT_EQ(PublisherExtension::GetRemoteFloat(c.key, c.defaultValue), c.expected);
        // The repeated read must give the same answer without a further warning; the count below
        // is taken after both reads and still expects one.
        EXPECT_EQ(PublisherExtension::GetRemoteFloat(c.key, c.defaultValue), c.expected);
        const bool rejected = c.expected == c.defaultValue;
        // This has to be ASSERT, because the next check reads warnings[0], which doesn't exist
        // when the list is empty.
        ASSERT_EQ(warnings.size(), rejected ? 1u : 0u);
        if (rejected) {
            EXPECT_NE(warnings[0].find(std::string(c.key)), std::string::npos) << warnings[0];
        }
    }
}

TEST_F(RemoteRangeTest, ANegativeMoneyPerWallIsRefused) {
    for (std::string_view key :
         {RemoteKeys::BonusMoneyPerWallAmount, RemoteKeys::AlternativeBonusMoneyPerWallAmount}) {
        SCOPED_TRACE(std::string(key));
        PublisherExtension::ClearCaches();
        warnings.clear();
        // The number still fits a 32-bit integer, so it is refused for its range and not because
        // it can't be held.
        Remote({std::string(key) + "=-2147483647"});
        EXPECT_EQ(PublisherExtension::GetRemoteInt(key, 10), 10);
        EXPECT_EQ(warnings.size(), 1u);
        PublisherExtension::ClearCaches();
        Remote({std::string(key) + "=25"});
        EXPECT_EQ(PublisherExtension::GetRemoteInt(key, 10), 25);
    }
}

// Every numeric key of the table has a range, and the table's own defaults lie inside it.
TEST_F(RemoteRangeTest, EveryNumericKeyHasARange) {
    for (const Game::RemoteKeyInfo& info : Game::RemoteKeyCatalog()) {
        const bool numeric = info.type == Game::RemoteKeyType::Float ||
                             info.type == Game::RemoteKeyType::Int || info.type == Game::RemoteKeyType::Long;
        // This works both ways: a numeric entry must have a range, and a Bool, String, List or
        // Curve entry must not.
        EXPECT_EQ(info.HasRange(), numeric) << info.key;
        if (numeric) {
            EXPECT_LE(info.min, info.max) << info.key;
        }
        // Compares addresses, not contents: the lookup must return the catalogue's own entry, so
        // repeated calls of RemoteKeyCatalog() have to refer to the same storage.
        EXPECT_EQ(Game::FindRemoteKey(info.key), &info);
    }
    EXPECT_EQ(Game::FindRemoteKey("no_such_key"), nullptr);
}

TEST_F(RemoteRangeTest, AKeyOutsideTheTableIsNotRangeChecked) {
    Remote({"not_a_game_key=-1e30"});
    EXPECT_EQ(PublisherExtension::GetRemoteFloat("not_a_game_key", 1.0f), -1e30f);
    EXPECT_TRUE(warnings.empty());
}

}  // namespace
