/*
 * Checks the typed getters of PublisherExtension, which look a key up in the remote config once
 * and then repeat that first answer. The answer is cached per type and key, even when it was only
 * the caller's default, so the order of calls decides what later callers see. An empty key skips
 * both the remote and the cache. Tests reuse short keys such as "k", which works because each
 * starts from the FreshRemote fixture.
 */
#include "game/remote/PublisherExtension.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "RemoteTestSupport.h"
#include "game/remote/GenericRemoteKeys.h"
#include "game/remote/Remote.h"
#include "game/remote/RemoteKeys.h"
#include "services/publisher/JsonFileRemoteSource.h"

namespace {

using Game::PublisherExtension;

class PublisherExtensionTest : public RemoteTestSupport::FreshRemote {};

TEST_F(PublisherExtensionTest, WithoutARemoteValueTheFirstDefaultIsKept) {
    // The first call finds no remote value and stores its default, 5, so the 7 of the next call
    // has no effect. The pairs below repeat this for the other types.
    EXPECT_EQ(PublisherExtension::GetRemoteInt("k", 5), 5);
    EXPECT_EQ(PublisherExtension::GetRemoteInt("k", 7), 5);

    EXPECT_EQ(PublisherExtension::GetRemoteFloat("f", 1.5f), 1.5f);
    EXPECT_EQ(PublisherExtension::GetRemoteFloat("f", 9.0f), 1.5f);

    EXPECT_EQ(PublisherExtension::GetRemoteLong("l", 10), 10);
    EXPECT_EQ(PublisherExtension::GetRemoteLong("l", 11), 10);

    EXPECT_FALSE(PublisherExtension::GetRemoteBool("b", false));
    EXPECT_FALSE(PublisherExtension::GetRemoteBool("b", true));

    EXPECT_EQ(PublisherExtension::GetRemoteString("s", "first"), "first");
    EXPECT_EQ(PublisherExtension::GetRemoteString("s", "second"), "first");
}

// The ball reads the start speed with its settings' speed, the bonus manager with 16: whoever
// reads first decides for the whole process when the remote has no value.
TEST_F(PublisherExtensionTest, TheStartMoveSpeedKeepsWhicheverDefaultCameFirst) {
    // Were the two calls swapped, both would answer 16.
    EXPECT_EQ(PublisherExtension::GetRemoteFloat(Game::RemoteKeys::PlayerStartMoveSpeed, 12.0f), 12.0f);
    EXPECT_EQ(PublisherExtension::GetRemoteFloat(Game::RemoteKeys::PlayerStartMoveSpeed, 16.0f), 12.0f);
}

TEST_F(PublisherExtensionTest, ARemoteValueIsFetchedOncePerProcess) {
    Remote({"k=8", "s=remote"});
    // The default of 5 loses to the remote value, and the 8 is what gets cached.
    EXPECT_EQ(PublisherExtension::GetRemoteInt("k", 5), 8);
    EXPECT_EQ(PublisherExtension::GetRemoteString("s", ""), "remote");

    // The value changes remotely later in the process, or disappears: the first answer stands.
    Remote({"k=9", "s=changed"});
    EXPECT_EQ(PublisherExtension::GetRemoteInt("k", 5), 8);
    EXPECT_EQ(PublisherExtension::GetRemoteString("s", ""), "remote");
    // Resetting the remote config drops its values but not the getters' caches; those are emptied
    // by ClearCaches.
    Services::RemoteConfig::Reset();
    EXPECT_EQ(PublisherExtension::GetRemoteInt("k", 5), 8);
}

TEST_F(PublisherExtensionTest, ACachedDefaultHidesALaterRemoteValue) {
    // The lookup that found nothing is remembered too, so the 40 that arrives next is never asked
    // for.
    EXPECT_EQ(PublisherExtension::GetRemoteInt("late", 3), 3);
    Remote({"late=40"});
    EXPECT_EQ(PublisherExtension::GetRemoteInt("late", 3), 3);
}

TEST_F(PublisherExtensionTest, AnEmptyKeyAnswersTheDefaultAndCachesNothing) {
    // Each type is asked twice with different defaults: had the first answer been cached, the
    // second call would repeat it.
    EXPECT_TRUE(PublisherExtension::GetRemoteBool("", true));
    EXPECT_FALSE(PublisherExtension::GetRemoteBool("", false));
    EXPECT_EQ(PublisherExtension::GetRemoteInt("", 1), 1);
    EXPECT_EQ(PublisherExtension::GetRemoteInt("", 2), 2);
    EXPECT_EQ(PublisherExtension::GetRemoteFloat("", 1.0f), 1.0f);
    EXPECT_EQ(PublisherExtension::GetRemoteFloat("", 2.0f), 2.0f);
    EXPECT_EQ(PublisherExtension::GetRemoteLong("", 1), 1);
    EXPECT_EQ(PublisherExtension::GetRemoteLong("", 2), 2);
    EXPECT_EQ(PublisherExtension::GetRemoteString("", "a"), "a");
    EXPECT_EQ(PublisherExtension::GetRemoteString("", "b"), "b");
    // A default-constructed view has a null data pointer as well as zero length, and must count as
    // an empty key too.
    EXPECT_EQ(PublisherExtension::GetRemoteString(std::string_view{}, "c"), "c");
}

// Even a remote file that has a value under the empty key does not reach an empty-key getter.
TEST_F(PublisherExtensionTest, AnEmptyKeyIsNeverAskedOfTheRemote) {
    // The process id in the name keeps test processes running side by side from writing the same
    // file.
    const auto path =
        std::filesystem::temp_directory_path() / ("vantor-empty-key-" + std::to_string(::getpid()) + ".json");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // source below opens it.
    std::ofstream(path) << R"({"": false, "x": 1})";
    Services::RemoteConfig::Store().AddSource(std::make_unique<Services::JsonFileRemoteSource>(path),
                                              Services::RemoteSourceRank::File);
    // The file is gone before the first lookup, so the source must have taken in its contents by
    // now. Code that put off the reading would break the checks below.
    std::filesystem::remove(path);
    // Asks the remote config directly, without the getters. If it held nothing under the empty
    // key, the next check would prove nothing, hence the assert.
    ASSERT_EQ(Services::RemoteConfig::GetBool("", true), false);  // the remote does hold one
    EXPECT_TRUE(PublisherExtension::GetRemoteBool("", true));
    // An ordinary key from the same file does get through the getter, so only the empty key is
    // held back.
    EXPECT_EQ(PublisherExtension::GetRemoteInt("x", 0), 1);
}

TEST_F(PublisherExtensionTest, EachTypeHasItsOwnCache) {
    // One key is used for all five types. With a shared cache, the 5 stored here would get in the
    // way of the 2.5 and the 9 asked for next.
    EXPECT_EQ(PublisherExtension::GetRemoteInt("k", 5), 5);
    EXPECT_EQ(PublisherExtension::GetRemoteFloat("k", 2.5f), 2.5f);
    EXPECT_EQ(PublisherExtension::GetRemoteLong("k", 9), 9);
    EXPECT_TRUE(PublisherExtension::GetRemoteBool("k", true));
    EXPECT_EQ(PublisherExtension::GetRemoteString("k", "text"), "text");
    // ...and each keeps its own first value.
    EXPECT_EQ(PublisherExtension::GetRemoteInt("k", 0), 5);
    EXPECT_EQ(PublisherExtension::GetRemoteFloat("k", 0.0f), 2.5f);
    EXPECT_EQ(PublisherExtension::GetRemoteLong("k", 0), 9);
    EXPECT_TRUE(PublisherExtension::GetRemoteBool("k", false));
    EXPECT_EQ(PublisherExtension::GetRemoteString("k", ""), "text");
}

TEST_F(PublisherExtensionTest, OneRemoteTextAnswersEveryTypeItParsesAs) {
    Remote({"n=7"});
    // The remote holds text, and each getter parses it for itself: "7" is a valid string, int,
    // long and float.
    EXPECT_EQ(PublisherExtension::GetRemoteString("n", ""), "7");
    EXPECT_EQ(PublisherExtension::GetRemoteInt("n", 0), 7);
    EXPECT_EQ(PublisherExtension::GetRemoteLong("n", 0), 7);
    EXPECT_EQ(PublisherExtension::GetRemoteFloat("n", 0.0f), 7.0f);
    EXPECT_TRUE(warnings.empty());
    // Not a boolean: the default is answered and cached, with a warning naming the key.
    EXPECT_TRUE(PublisherExtension::GetRemoteBool("n", true));
    EXPECT_TRUE(PublisherExtension::GetRemoteBool("n", false));
    // Two calls but one warning: the first failed to parse "7" and cached true, and the second was
    // answered from the cache without parsing again.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("\"n\""), std::string::npos) << warnings[0];
}

TEST_F(PublisherExtensionTest, UnparsableRemoteNumbersGiveTheDefault) {
    // Each text looks like a number in some notation, but is refused by the getter that reads it.
    Remote({"hex=0x20", "inf=inf", "nan=nan", "comma=2,5", "frac=2.5"});
    EXPECT_EQ(PublisherExtension::GetRemoteInt("hex", 3), 3);
    EXPECT_EQ(PublisherExtension::GetRemoteFloat("inf", 1.0f), 1.0f);
    EXPECT_EQ(PublisherExtension::GetRemoteFloat("nan", 1.0f), 1.0f);
    EXPECT_EQ(PublisherExtension::GetRemoteFloat("comma", 1.0f), 1.0f);
    // "2.5" is not cut down to 2: an int needs the whole text to be an integer, so the default 4
    // is answered. The float getter reads the same text as 2.5.
    EXPECT_EQ(PublisherExtension::GetRemoteInt("frac", 4), 4);
    EXPECT_EQ(PublisherExtension::GetRemoteFloat("frac", 0.0f), 2.5f);
}

TEST_F(PublisherExtensionTest, ClearingStartsOverLikeANewProcess) {
    EXPECT_EQ(PublisherExtension::GetRemoteInt("k", 5), 5);
    PublisherExtension::ClearCaches();
    // Without the clearing this would still answer 5, as in the first test.
    EXPECT_EQ(PublisherExtension::GetRemoteInt("k", 7), 7);
}

TEST_F(PublisherExtensionTest, GenericDispatchPicksTheGetterByType) {
    Remote({"k=6"});
    // The first argument only selects the getter by its type. Its value is not used as the answer:
    // "x" goes in and "6" comes out. The third argument is the default.
    EXPECT_EQ(Game::Remote::GetRemoteValue(std::string("x"), "k", std::string("d")),
              std::optional<std::string>("6"));
    EXPECT_EQ(Game::Remote::GetRemoteValue(0.0f, "k", 1.0f), std::optional<float>(6.0f));
    EXPECT_EQ(Game::Remote::GetRemoteValue(std::int32_t{0}, "k", std::int32_t{1}),
              std::optional<std::int32_t>(6));
    EXPECT_EQ(Game::Remote::GetRemoteValue(std::int64_t{0}, "k", std::int64_t{1}),
              std::optional<std::int64_t>(6));
    EXPECT_EQ(Game::Remote::GetRemoteValue(0.0, "k", 1.0), std::nullopt);     // double has no getter
    EXPECT_EQ(Game::Remote::GetRemoteValue(true, "k", false), std::nullopt);  // neither has bool here
}

TEST_F(PublisherExtensionTest, GenericUpgradeSwitchesAlwaysAnswerTheirDefaults) {
    // The switches have different defaults, and the order matters: a cached false from this call
    // would turn the next one, which expects true, into false if they shared a cache entry.
    EXPECT_FALSE(Game::GenericRemoteKeys::EnableRewardedButtonForUpgrades());
    EXPECT_TRUE(Game::GenericRemoteKeys::EnablePriceButtonForUpgrades());
    EXPECT_FALSE(Game::GenericRemoteKeys::EnableNormalButtonForUpgrades());
    // Asked again after the others, still their own defaults: nothing was cached under the empty key.
    EXPECT_TRUE(Game::GenericRemoteKeys::EnablePriceButtonForUpgrades());
    EXPECT_FALSE(Game::GenericRemoteKeys::EnableRewardedButtonForUpgrades());
}

}  // namespace
