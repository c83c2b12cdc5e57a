/*
 * Checks the exact texts sent to the studio service, then the client that gathers events into
 * batches. The first tests need no fixture: they turn times into stamps, records into joined text
 * or JSON, and a body into a request. EventManagerTest drives the static VantorInGameEventManager
 * without a world, so each test calls LoopQueues itself in place of the once-a-second loop.
 * LoopQueues returns true when it found nothing to send and false when it took records from the
 * queues. Time passes only when a test moves the clock.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "game/analytics/StudioClock.h"
#include "game/analytics/StudioRequest.h"
#include "game/analytics/VantorInGameEventDtos.h"
#include "game/analytics/VantorInGameEventManager.h"
#include "tests/game/analytics/StudioTestSupport.h"

using namespace Game;
using namespace std::chrono;
using StudioTest::RecordingPoster;

namespace {

// Builds a wall time from a day and an offset. The cast cuts the offset to the resolution of
// system_clock, which may be coarser than a nanosecond.
StudioClock::Wall At(sys_days day, nanoseconds sinceMidnight) {
    return StudioClock::Wall{day} + duration_cast<system_clock::duration>(sinceMidnight);
}

TEST(StudioClockTest, StampsAreUniversalTimeWithSevenFractionalDigits) {
    // Seven digits count units of 100 ns, so 123'456'700 ns becomes 1234567 and 100 ns becomes
    // 0000001. The 1969 row is a negative count, half a second before the epoch: it must round
    // down to the earlier second and day, as rounding towards zero would land in 1970. The 2038
    // row lies one second past the largest signed 32-bit count of seconds.
    const struct {
        StudioClock::Wall time;
        const char* text;
    } cases[] = {
        {At(year{2024} / 3 / 5, hours(14) + minutes(7) + seconds(9) + nanoseconds(123'456'700)),
         "2024-03-05T14:07:09.1234567Z"},
        {At(year{2024} / 2 / 29, hours(23) + minutes(59) + seconds(59) + nanoseconds(999'999'999)),
         "2024-02-29T23:59:59.9999999Z"},  // below a tick is cut, not rounded into the next day
        {At(year{1970} / 1 / 1, nanoseconds(0)), "1970-01-01T00:00:00.0000000Z"},
        {At(year{1969} / 12 / 31, hours(23) + minutes(59) + seconds(59) + nanoseconds(500'000'000)),
         "1969-12-31T23:59:59.5000000Z"},
        {At(year{2038} / 1 / 19, hours(3) + minutes(14) + seconds(8) + nanoseconds(100)),
         "2038-01-19T03:14:08.0000001Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(StudioClock::FormatUtc(c.time), c.text);
}

TEST(StudioRecordsTest, TextFormsJoinTheirFieldsInTheServicesOrder) {
    const auto t0 = At(year{2024} / 3 / 5, hours(14) + minutes(7) + seconds(9) + nanoseconds(123'456'700));
    const VantorInGameOneTimeEventDto oneTime{"level_started", "", t0, ""};
    // An empty field keeps its separators, so the reader can still tell the fields apart by
    // position.
    EXPECT_EQ(oneTime.ToText(), "level_started#!!##!!#2024-03-05T14:07:09.1234567Z#!!#");

    // The record lists both values, then both times, then both descriptions. The text instead puts
    // each value next to its time, start before end, and leaves the descriptions for last.
    const VantorInGameSpanningEventDto spanning{"store",         "open", "closed", t0,
                                                t0 + seconds(3), "menu", "button"};
    EXPECT_EQ(
        spanning.ToText(),
        "store#!!#open#!!#2024-03-05T14:07:09.1234567Z#!!#closed#!!#2024-03-05T14:07:12.1234567Z#!!#menu"
        "#!!#button");

    // The separator cannot be escaped for the service: a value holding it is sent as it is.
    const VantorInGameOneTimeEventDto awkward{"k", "a#!!#b", t0, "d"};
    // The result splits into five fields instead of four, because the separator inside the value
    // looks like any other.
    EXPECT_EQ(awkward.ToText(), "k#!!#a#!!#b#!!#2024-03-05T14:07:09.1234567Z#!!#d");
}

TEST(StudioRecordsTest, BodiesKeepTheirMemberOrderAndCarryAnyText) {
    VantorInGameEventDto dto{"app \"7\"", "user", 3, {"a#!!#b"}, {}};
    // Compared as text, since parsing would hide a change in member order. Quotes are escaped by
    // the JSON writer, while the separator needs no escaping there.
    EXPECT_EQ(
        dto.ToJson(),
        R"({"AppId":"app \"7\"","UserId":"user","Level":3,"OneTimeEvents":["a#!!#b"],"SpanningEvents":[]})");
    const SendData play{"app", "p", "2500", "android", "1.4.2"};
    EXPECT_EQ(
        play.ToJson(),
        R"({"app_id":"app","player_id":"p","milli_seconds":"2500","os_type":"android","version":"1.4.2"})");
    // Bytes that are not UTF-8 do not cost the batch.
    dto.OneTimeEvents = {std::string("bad \xff byte")};
    const auto parsed = nlohmann::json::parse(dto.ToJson());
    // The byte 0xFF cannot occur in UTF-8, so it is replaced with U+FFFD, whose three bytes are EF
    // BF BD. The text around it is kept.
    EXPECT_EQ(parsed["OneTimeEvents"][0], "bad \xEF\xBF\xBD byte");
}

TEST(StudioRecordsTest, RequestsCarryTheKeyAsStoredAndTheJsonHeaders) {
    const auto post = MakeStudioRequest("/api/x", "a2V5Og==", "{}");
    EXPECT_EQ(post.path, "/api/x");
    ASSERT_EQ(post.headers.size(), 3u);
    EXPECT_EQ(post.headers[0].name, "Authorization");
    // The stored key goes straight after "Basic " and is not encoded again. Other tests read this
    // header by position, so it has to stay first.
    EXPECT_EQ(post.headers[0].value, "Basic a2V5Og==");
    EXPECT_EQ(post.headers[1].name, "Content-Type");
    EXPECT_EQ(post.headers[1].value, "application/json");
    EXPECT_EQ(post.headers[2].name, "Accept");
    EXPECT_EQ(post.headers[2].value, "*/*");
    EXPECT_EQ(post.body, "{}");
}

// The event client on its own, posting into a recorder; the clock is the test's.
class EventManagerTest : public ::testing::Test, protected StudioTest::StudioFixture {
protected:
    void SetUp() override {
        SetUpStudio();
        // No play time client runs here to create an identifier, so the test stores the one that
        // batches carry as UserId.
        Engine::PreferenceStore::Instance().SetString("ID", "player-1");
        VantorInGameEventManager::Configure("app-1", "key-1", poster);
    }
    void TearDown() override { TearDownStudio(); }

    // Parses every batch posted since the test began, not just the newest; a test that posts more
    // than once has to pick the one it means.
    std::vector<nlohmann::json> Batches() const {
        std::vector<nlohmann::json> out;
        for (const auto& p : poster->Posts()) {
            EXPECT_EQ(p.path, VantorInGameEventManager::EventPath);
            out.push_back(nlohmann::json::parse(p.body));
        }
        return out;
    }
    std::shared_ptr<RecordingPoster> poster = std::make_shared<RecordingPoster>();
};

TEST_F(EventManagerTest, WithNoEventsTheLoopKeepsLookingAndPostsNothing) {
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(VantorInGameEventManager::LoopQueues());
    EXPECT_FALSE(VantorInGameEventManager::Initialized());
    EXPECT_TRUE(poster->Posts().empty());
    // Finishing an event that was never started queues no record, so the next look still has
    // nothing to send.
    VantorInGameEventManager::EventFinished("never started");
    EXPECT_TRUE(VantorInGameEventManager::LoopQueues());
    EXPECT_TRUE(poster->Posts().empty());
}

TEST_F(EventManagerTest, LevelEventsBetweenTwoLooksGoOutTogetherInTheOrderReported) {
    auto& prefs = Engine::PreferenceStore::Instance();
    prefs.SetInt("CURRENT_LEVEL", 3);
    VantorInGameEventManager::LevelStarted();
    clock.Advance(milliseconds(200));
    VantorInGameEventManager::LevelFailed();
    clock.Advance(milliseconds(300));
    // The level is read when the batch is built, not when an event is reported. The first two
    // events happened on level 3, yet the whole batch goes out with level 4.
    prefs.SetInt("CURRENT_LEVEL", 4);
    VantorInGameEventManager::LevelStarted("retry");
    EXPECT_FALSE(VantorInGameEventManager::LoopQueues());
    EXPECT_TRUE(VantorInGameEventManager::LoopQueues()) << "the queues were emptied";
    const auto batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0]["AppId"], "app-1");
    EXPECT_EQ(batches[0]["UserId"], "player-1");
    EXPECT_EQ(batches[0]["Level"], 4);
    // The events came at 0, 200 and 500 ms and the clock now stands at 500, so their stamps lie
    // 500, 300 and 0 ms back.
    EXPECT_EQ(batches[0]["OneTimeEvents"],
              nlohmann::json::array({"level_started#!!##!!#" + Stamp(clock, milliseconds(-500)) + "#!!#",
                                     "level_failed#!!##!!#" + Stamp(clock, milliseconds(-300)) + "#!!#",
                                     "level_started#!!#retry#!!#" + Stamp(clock) + "#!!#"}));
    EXPECT_EQ(batches[0]["SpanningEvents"], nlohmann::json::array());
    EXPECT_EQ(poster->Posts()[0].headers[0].value, "Basic key-1");
}

TEST_F(EventManagerTest, AnUnfinishedEventTimesOutAtTheFirstLookAfterItsExpiry) {
    const std::string start = Stamp(clock);
    // The last argument is the expiry in seconds. The looks come at 0, 29 and 31 seconds, so the
    // last is the first one past 30.
    VantorInGameEventManager::EventStarted("x", "", "", 30);
    EXPECT_TRUE(VantorInGameEventManager::LoopQueues()) << "a start alone posts nothing";
    clock.Advance(seconds(29));
    EXPECT_TRUE(VantorInGameEventManager::LoopQueues());
    EXPECT_TRUE(poster->Posts().empty());
    clock.Advance(seconds(2));
    EXPECT_FALSE(VantorInGameEventManager::LoopQueues());
    const auto batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    // The clock has moved 29 + 2 = 31 seconds since the start, so this is the start minus 24
    // hours, not the present minus 24 hours.
    const std::string dayBefore = StudioClock::FormatUtc(clock.wall - seconds(31) - hours(24));
    EXPECT_EQ(batches[0]["SpanningEvents"], nlohmann::json::array({"x#!!##!!#" + start + "#!!##!!#" +
                                                                   dayBefore + "#!!##!!#Timeout after 30"}));
    EXPECT_EQ(VantorInGameEventManager::RunningEvents(), 0u);
}

// Expiries and durations follow the monotonic clock: the device's clock jumping a day ahead does
// not time an event out, and the stamps still come from the wall clock.
TEST_F(EventManagerTest, AWallClockJumpNeitherExpiresNorStretchesAnEvent) {
    VantorInGameEventManager::EventStarted("x", "v", "d", 30);
    // Only the wall clock jumps, whereas Advance moves both. One second has really passed out of
    // 30, so the event keeps running.
    clock.wall += hours(24);
    clock.Advance(seconds(1));
    EXPECT_TRUE(VantorInGameEventManager::LoopQueues());
    EXPECT_EQ(VantorInGameEventManager::RunningEvents(), 1u);
    VantorInGameEventManager::EventFinished("x", "e", "f");
    EXPECT_FALSE(VantorInGameEventManager::LoopQueues());
    const auto batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    // The start stamp was taken before the jump, which puts it 24 hours and one second behind the
    // present wall time. The finish is stamped with the new time.
    EXPECT_EQ(batches[0]["SpanningEvents"][0], "x#!!#v#!!#" + Stamp(clock, -hours(24) - seconds(1)) +
                                                   "#!!#e#!!#" + Stamp(clock) + "#!!#d#!!#f");
}

TEST_F(EventManagerTest, ASecondStartKeepsTheFirstAndAFinishTakesItsExpiryAlong) {
    const std::string first = Stamp(clock);
    VantorInGameEventManager::EventStarted("x", "first", "one", 30);
    clock.Advance(seconds(5));
    // Ignored as a whole, because "x" is already running: its value, description and expiry are
    // all dropped.
    VantorInGameEventManager::EventStarted("x", "second", "two", 5);
    clock.Advance(seconds(10));
    // 15 seconds have passed. An expiry of 5 taken at second 5 would have fallen due at second 10,
    // while the first start's 30 is not reached yet.
    EXPECT_TRUE(VantorInGameEventManager::LoopQueues()) << "the second start's shorter expiry was not taken";
    VantorInGameEventManager::EventFinished("x", "end", "");
    // Started again without an expiry: the old one, had it stayed, would end this run early.
    VantorInGameEventManager::EventStarted("x", "again", "", 0);
    // Now at second 75, well past second 30 where the first expiry lay. The batch holds just the
    // finished run, stamped 60 seconds back, and the new run is still going.
    clock.Advance(seconds(60));
    EXPECT_FALSE(VantorInGameEventManager::LoopQueues());
    const auto batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0]["SpanningEvents"],
              nlohmann::json::array(
                  {"x#!!#first#!!#" + first + "#!!#end#!!#" + Stamp(clock, -seconds(60)) + "#!!#one#!!#"}));
    EXPECT_EQ(VantorInGameEventManager::RunningEvents(), 1u);
}

TEST_F(EventManagerTest, ForcingEveryEventToFinishSendsThemAtOnceAsUnfinished) {
    const std::string t = Stamp(clock);
    const std::string dayBefore = Stamp(clock, -hours(24));
    VantorInGameEventManager::EventStarted("a", "1");
    VantorInGameEventManager::EventStarted("b", "2", "desc", 10);
    // Posts by itself, with no look in between, because at quit no later look can be counted on.
    // Events go out in the order they were started.
    VantorInGameEventManager::ForceAllEventsToFinish("OnApplicationQuit", "From ComManager");
    const auto batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(
        batches[0]["SpanningEvents"],
        nlohmann::json::array(
            {"a#!!#1#!!#" + t + "#!!#OnApplicationQuit#!!#" + dayBefore + "#!!##!!#From ComManager",
             "b#!!#2#!!#" + t + "#!!#OnApplicationQuit#!!#" + dayBefore + "#!!#desc#!!#From ComManager"}));
    // Past the 10 seconds given to "b". Had its expiry stayed behind, this look would have found
    // something to send.
    clock.Advance(seconds(20));
    EXPECT_TRUE(VantorInGameEventManager::LoopQueues()) << "no expiry outlives the forced finish";
}

TEST_F(EventManagerTest, EventsFromOtherThreadsAllArriveAndAFullQueueDropsItsOldest) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 100; ++i) VantorInGameEventManager::EventHappened("t" + std::to_string(t));
        });
    for (auto& th : threads) th.join();
    // The threads are joined first, so all 4 x 100 = 400 records are queued and one look sends
    // them in a single batch.
    EXPECT_FALSE(VantorInGameEventManager::LoopQueues());
    ASSERT_EQ(Batches().size(), 1u);
    EXPECT_EQ(Batches()[0]["OneTimeEvents"].size(), 400u);

    const size_t extra = 5;
    // The queue is empty at this point, so the last five of these records each push out the
    // oldest: 0 to 4 go and 5 becomes the first.
    for (size_t i = 0; i < VantorInGameEventManager::MaxQueuedRecords + extra; ++i)
        VantorInGameEventManager::EventHappened("n", std::to_string(i));
    EXPECT_EQ(VantorInGameEventManager::DroppedRecords(), extra);
    EXPECT_FALSE(VantorInGameEventManager::LoopQueues());
    const auto last = Batches().back()["OneTimeEvents"];
    ASSERT_EQ(last.size(), VantorInGameEventManager::MaxQueuedRecords);
    EXPECT_EQ(last[0].get<std::string>().rfind("n#!!#5#!!#", 0), 0u) << "the oldest five went";
}

TEST_F(EventManagerTest, WithoutATransportBatchesAreCountedAsDropped) {
    // Takes the transport away but leaves the queues working, so events are still accepted. The
    // look empties the queues as usual and counts both records as dropped instead of keeping them
    // for later.
    VantorInGameEventManager::Detach();
    VantorInGameEventManager::EventHappened("a");
    VantorInGameEventManager::EventHappened("b");
    EXPECT_FALSE(VantorInGameEventManager::LoopQueues());
    EXPECT_EQ(VantorInGameEventManager::DroppedRecords(), 2u);
    EXPECT_TRUE(poster->Posts().empty());
}

}  // namespace
