/*
 * Sends reports through the static PublisherEvents calls and reads back what two file-backed sinks
 * wrote, one JSON line per report or milestone token. PublisherEvents gets the sinks as raw
 * pointers, while the fixture owns them, so the wiring must be cleared before the fixture goes.
 * Wiring, preference store, remote configuration and log sink all outlive a single test, which is
 * why SetUp and TearDown put them back. A test calls PublisherEvents, then parses the files and
 * compares counts, names and levels.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/analytics/EventKeys.h"
#include "game/analytics/PublisherEvents.h"
#include "game/remote/PublisherExtension.h"
#include "services/analytics/JsonLinesAnalytics.h"
#include "services/publisher/RemoteConfig.h"

using namespace Game;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reports go through the real local stand-ins into files of a temporary data folder.
class PublisherEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The game's preference store binds to the data folder once per process: one folder for all.
        dir = fs::temp_directory_path() / ("vantor-events-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // The tests count and index lines from the start of the file, so lines left by an earlier
        // test would shift them.
        fs::remove(dir / "analytics.jsonl");
        fs::remove(dir / "attribution.jsonl");
        // Comes before the store is touched, so that the DeleteAll below works on the temporary
        // folder.
        Engine::DataFolder::SetOverride(dir);
        Engine::PreferenceStore::Instance().DeleteAll();
        analytics = std::make_unique<Services::JsonLinesAnalytics>(dir / "analytics.jsonl",
                                                                   [] { return std::string("T"); });
        attribution = std::make_unique<Services::JsonLinesAttribution>(dir / "attribution.jsonl",
                                                                       [] { return std::string("T"); });
        // Drops what an earlier test wired, such as a level number source, and so has to run
        // before the two setters.
        PublisherEvents::ResetWiring();
        PublisherEvents::SetPublisher(analytics.get());
        PublisherEvents::SetAttribution(attribution.get());
        PublisherExtension::ClearCaches();
        // The sink captures this fixture; TearDown must take it out before the fixture is
        // destroyed.
        Engine::Log::SetSink([this](Engine::LogLevel, std::string_view m) { logged.emplace_back(m); });
    }
    void TearDown() override {
        Engine::Log::ResetSink();
        PublisherEvents::ResetWiring();
        PublisherExtension::ClearCaches();
        // Takes back the overrides a test configured, so a switch turned on in one test is not on
        // in the next.
        Services::RemoteConfig::Configure(std::nullopt, {});
        Engine::DataFolder::ClearOverride();
    }
    // Static, so it cannot read dir and builds the same path again from the process id.
    static void TearDownTestSuite() {
        fs::remove_all(fs::temp_directory_path() / ("vantor-events-" + std::to_string(::getpid())));
    }
    // A file that does not exist gives an empty list, which is how a test sees that nothing was
    // reported. A line that is not valid JSON throws and fails the test.
    std::vector<json> Lines(const char* file) const {
        std::vector<json> out;
        std::ifstream in(dir / file);
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }
    fs::path dir;
    std::unique_ptr<Services::JsonLinesAnalytics> analytics;
    std::unique_ptr<Services::JsonLinesAttribution> attribution;
    std::vector<std::string> logged;
};

TEST_F(PublisherEventsTest, LevelReportsReachThePublisherAndMilestonesReachAttribution) {
    PublisherEvents::LevelStarted(10);
    PublisherEvents::LevelStarted(11);
    PublisherEvents::LevelCompleted(10);
    // Level 20 is a milestone number but it failed, so it gives no token. It is still stored as
    // the current level, which would otherwise have stayed at an earlier number.
    PublisherEvents::LevelFailed(20);
    const auto events = Lines("analytics.jsonl");
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0]["name"], "started");
    EXPECT_EQ(events[0]["level"], 10);
    EXPECT_EQ(events[2]["name"], "completed");
    EXPECT_EQ(events[3]["name"], "failed");
    const auto tokens = Lines("attribution.jsonl");
    ASSERT_EQ(tokens.size(), 1u) << "only a started level 10, 20, 30, 40 or 50 is a milestone";
    EXPECT_EQ(tokens[0]["token"], AttributionKeys::AttributionLevel10);
    EXPECT_EQ(Engine::PreferenceStore::Instance().GetInt(PublisherEvents::CurrentLevelKey, 0), 20);
}

TEST_F(PublisherEventsTest, CustomEventsCarryTheSavedLevelPlusOne) {
    PublisherEvents::VantorEvent(GenericEventKeys::StoreOpen, std::nullopt, false);
    PublisherEvents::SetLevelNumberSource([] { return std::optional<int>(4); });
    PublisherEvents::VantorEvent(GenericEventKeys::StoreOpen, std::nullopt, false);
    // The last argument chooses the level: with a source returning 4, false reports 4 + 1 = 5 and
    // true reports 4 itself. Without a source the level is -1, with no 1 added.
    PublisherEvents::VantorEvent(GenericEventKeys::StoreClose, VantorParams::New().Set("duration", 12), true);
    const auto events = Lines("analytics.jsonl");
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["level"], -1) << "no game manager, no level";
    EXPECT_EQ(events[1]["name"], "store_open");
    EXPECT_EQ(events[1]["level"], 5);
    EXPECT_EQ(events[2]["level"], 4);
    EXPECT_EQ(events[2]["params"]["duration"], 12);
}

TEST_F(PublisherEventsTest, DebugEventsNeedTheRemoteSwitch) {
    PublisherEvents::VantorEventDebug(MonetizationEventKeys::InterAdStatus,
                                      VantorParams::New().Set("desc", "x"), false);
    EXPECT_TRUE(Lines("analytics.jsonl").empty());

    // Remote values are cached, so the cache is cleared before the switch changes; an "off"
    // remembered from the first call could otherwise hide the new value.
    PublisherExtension::ClearCaches();
    Services::RemoteConfig::Configure(std::nullopt, {"mt_enable_ads_debug=true"});
    PublisherEvents::VantorEventDebug(MonetizationEventKeys::InterAdStatus,
                                      VantorParams::New().Set("desc", "x"), false);
    const auto events = Lines("analytics.jsonl");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["name"], "DEBUG_inter_ad_status");
    EXPECT_EQ(events[0]["params"]["desc"], "x");
}

// Strings, integers and floats are counted apart. The strings a to d fill their kind, so "e" and
// the second "a" are refused and each logs the error, making 2. The integer kind still has room,
// so the second "n" replaces 7 with 8 in place.
TEST_F(PublisherEventsTest, ParamsKeepFourOfAKindAndReportInKindOrder) {
    VantorParams p = VantorParams::New();
    p.Set("a", "1").Set("b", "2").Set("c", "3").Set("d", "4").Set("e", "5");
    p.Set("a", "again");  // a full kind refuses even an overwrite
    p.Set("n", 7).Set("x", 0.5).Set("n", 8);
    EXPECT_EQ(p.StringVals().size(), 4u);
    EXPECT_EQ(p.StringVals()[0].second, "1");
    EXPECT_EQ(std::count(logged.begin(), logged.end(), VantorParams::TooManyValuesError), 2);
    const Services::ParamBag bag = p.ConvertToParams();
    std::vector<std::string> keys;
    for (const auto& [k, v] : bag.entries) keys.push_back(k);
    // Integers come first, then floats, then strings, although the strings were set first.
    EXPECT_EQ(keys, (std::vector<std::string>{"n", "x", "a", "b", "c", "d"}));
    EXPECT_EQ(std::get<int32_t>(bag.entries[0].second), 8);
}

TEST_F(PublisherEventsTest, WithoutServicesReportsAreDroppedQuietly) {
    PublisherEvents::ResetWiring();
    PublisherEvents::LevelStarted(10);
    PublisherEvents::VantorEvent("rw_spin", std::nullopt, false);
    // SetUp built a sink for this path, so the check also relies on the sink creating its file no
    // earlier than its first write. The level is stored even though no service takes the report.
    EXPECT_FALSE(fs::exists(dir / "analytics.jsonl"));
    EXPECT_EQ(Engine::PreferenceStore::Instance().GetInt(PublisherEvents::CurrentLevelKey, 0), 10);
}

}  // namespace
