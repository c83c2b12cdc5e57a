/*
 * Tests the studio clients from their settings down to the bytes they post. One fixture puts a
 * VantorPlatformManager into a world and reads the posts from a recorder; the one derived from it
 * starts StudioService and sends to an HTTP server on loopback. Events enter through static calls,
 * wait in queues until a look about once a second of game time, and leave as one batch, while play
 * time is posted on focus loss or quit. Running frames moves game time and clock.Advance moves the
 * stamps and measured periods, so a test has to move each one it depends on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/analytics/ComManager.h"
#include "game/analytics/PublisherEvents.h"
#include "game/analytics/StudioService.h"
#include "game/analytics/VantorAnalyticsManager.h"
#include "game/analytics/VantorInGameEventManager.h"
#include "game/analytics/VantorPlatformManager.h"
#include "game/analytics/VantorPlatformSettings.h"
#include "tests/game/analytics/StudioTestSupport.h"
#include "tests/services/http/LoopbackServer.h"

using namespace Game;
using namespace std::chrono;
using StudioTest::RecordingPoster;
using StudioTest::Stamp;
using TestHttp::LoopbackServer;
using TestHttp::WaitFor;

namespace {

// The tests run 61 of these frames to pass one second: 61/60 is about 1.017 s, while 60 additions
// of a rounded float could end just short of it.
constexpr float Frame = 1.0f / 60.0f;

// Holds one world and one recorder per test. The studio fixture it inherits supplies the clock,
// the log capture and the folder, set up and taken down through SetUpStudio and TearDownStudio.
class StudioClientsTest : public ::testing::Test, protected StudioTest::StudioFixture {
protected:
    void SetUp() override { SetUpStudio(); }
    // The world goes first, so that its components are destroyed while the studio fixture's state
    // is still in place.
    void TearDown() override {
        world.reset();
        TearDownStudio();
    }

    // The platform manager as the game builds it: fields set before it wakes.
    VantorPlatformManager* AddPlatform(std::optional<VantorPlatformSettings> settings, bool com = true,
                                       bool analytics = true) {
        world->BeginBuild();
        Engine::GameObject* go = world->CreateObject("VantorPlatform");
        auto* manager = go->AddComponent<VantorPlatformManager>();
        manager->settings = std::move(settings);
        manager->poster = poster;
        manager->canAddComManager = com;
        manager->canAddAnalytics = analytics;
        world->EndBuild();
        world->RunFrames(1, Frame);
        // The world owns the manager: the pointer is dead after NewWorld or world.reset().
        return manager;
    }
    // The old world is destroyed before the new one is made. A plain assignment would build the
    // new one while the old clients, which are reached through static state, were still alive.
    void NewWorld() {
        world.reset();
        world = std::make_unique<Engine::World>();
    }
    // Returns copies in the order they were posted, so the result stays valid while more posts
    // arrive.
    std::vector<Services::HttpPost> PostsTo(const std::string& path) const {
        std::vector<Services::HttpPost> out;
        for (auto& p : poster->Posts())
            if (p.path == path) out.push_back(p);
        return out;
    }

    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
    std::shared_ptr<RecordingPoster> poster = std::make_shared<RecordingPoster>();
    const VantorPlatformSettings settings{"https://events.example.org", "app-9", "k3y"};
};

TEST_F(StudioClientsTest, WithoutSettingsNeitherClientIsAttached) {
    auto* manager = AddPlatform(std::nullopt);
    // With no settings at all, one error is logged and both clients are left out, although both
    // flags ask for them.
    EXPECT_EQ(LoggedCount(VantorPlatformManager::SettingsMissingError), 1u);
    EXPECT_EQ(manager->GetComponent<ComManager>(), nullptr);
    EXPECT_EQ(manager->GetComponent<VantorAnalyticsManager>(), nullptr);
}

TEST_F(StudioClientsTest, BlankIdentifiersAreWarnedAboutAndTheClientsStillStart) {
    // Each row gives the settings and how many warnings to expect for the identifier and for the
    // key. Text made of spaces and tabs counts as blank, just as empty text does.
    const struct {
        VantorPlatformSettings s;
        size_t idWarnings, keyWarnings;
    } cases[] = {{{"https://e.example.org", " \t", "k"}, 1, 0},
                 {{"https://e.example.org", "id", ""}, 0, 1},
                 {{"https://e.example.org", "", "  "}, 1, 1},
                 {{"https://e.example.org", "id", "k"}, 0, 0}};
    for (const auto& c : cases) {
        // A fresh world and an empty log for each row, or the clients and warnings of the row
        // before would be counted again.
        NewWorld();
        logged.clear();
        auto* manager = AddPlatform(c.s);
        EXPECT_EQ(LoggedCount(VantorPlatformManager::AppIdBlankWarning), c.idWarnings);
        EXPECT_EQ(LoggedCount(VantorPlatformManager::KeyBlankWarning), c.keyWarnings);
        // A blank value is warned about but handed on unchanged, not trimmed or replaced.
        EXPECT_EQ(manager->AppID, c.s.appId);
        EXPECT_EQ(manager->AuthorizationKey, c.s.authorizationKey);
        EXPECT_NE(manager->GetComponent<ComManager>(), nullptr);
        ASSERT_NE(manager->GetComponent<VantorAnalyticsManager>(), nullptr);
        EXPECT_TRUE(manager->GetComponent<VantorAnalyticsManager>()->Sending());
    }
}

TEST_F(StudioClientsTest, EachClientCanBeLeftOut) {
    auto* onlyEvents = AddPlatform(settings, false, true);
    EXPECT_EQ(onlyEvents->GetComponent<ComManager>(), nullptr);
    EXPECT_NE(onlyEvents->GetComponent<VantorAnalyticsManager>(), nullptr);
    NewWorld();
    auto* onlyPlayTime = AddPlatform(settings, true, false);
    EXPECT_NE(onlyPlayTime->GetComponent<ComManager>(), nullptr);
    EXPECT_EQ(onlyPlayTime->GetComponent<VantorAnalyticsManager>(), nullptr);
}

TEST_F(StudioClientsTest, TheInstallGetsAGuidOnceAndASecondPlayTimeClientRemovesItself) {
    auto* manager = AddPlatform(settings, true, false);
    const std::string id = Engine::PreferenceStore::Instance().GetString("ID");
    // The form of a version 4 UUID in lower case: the third group starts with 4 and the fourth
    // with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(
        id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
        << id;
    ComManager* first = ComManager::Instance();
    ASSERT_EQ(first, manager->GetComponent<ComManager>());
    EXPECT_EQ(first->Data().player_id, id);
    EXPECT_EQ(first->Data().os_type, "android");
    EXPECT_EQ(first->Data().version, "1.4.2");

    auto* second = world->CreateObject("Another")->AddComponent<ComManager>();
    second->Init("other", "other", poster);
    // The second client removes itself by the end of this frame, so its pointer must not be used
    // from here on.
    world->RunFrames(1, Frame);
    EXPECT_EQ(ComManager::Instance(), first);
    EXPECT_TRUE(world->FindAll<ComManager>().size() == 1u) << "the second removed itself";
    EXPECT_EQ(Engine::PreferenceStore::Instance().GetString("ID"), id) << "an existing identifier is kept";
    EXPECT_NE(ComManager::NewGuid(), ComManager::NewGuid());
}

// The period is measured on the monotonic clock: the device's clock going back an hour (a change of
// daylight saving) in the middle of it changes nothing.
TEST_F(StudioClientsTest, PlayTimeIsTheForegroundPeriodInWholeMilliseconds) {
    // Stored before the client starts, because an existing identifier is kept; that makes the
    // whole body predictable.
    Engine::PreferenceStore::Instance().SetString("ID", "player-7");
    AddPlatform(settings, true, false);
    clock.Advance(milliseconds(1000));
    // Moves the wall clock alone, whereas Advance moves both clocks. The period is 1000 + 1500 =
    // 2500 ms whatever the wall clock says.
    clock.wall -= hours(1);
    clock.Advance(milliseconds(1500));
    world->SendApplicationFocus(false);
    world->SendApplicationFocus(false);  // a second loss counts nothing twice
    world->SendApplicationFocus(true);
    clock.Advance(milliseconds(999));
    // Quit closes the period that began when focus came back, 999 ms, which is sent without
    // rounding to seconds. The repeated quit adds no third post.
    world->SendApplicationQuit();
    world->SendApplicationQuit();
    const auto posts = PostsTo(ComManager::PlayTimePath);
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(
        posts[0].body,
        R"({"app_id":"app-9","player_id":"player-7","milli_seconds":"2500","os_type":"android","version":"1.4.2"})");
    EXPECT_EQ(nlohmann::json::parse(posts[1].body)["milli_seconds"], "999");
    EXPECT_EQ(posts[0].headers[0].value, "Basic k3y");
}

TEST_F(StudioClientsTest, TheRemoteSwitchTurnsPlayTimeOffButTheInstallStillGetsItsIdentifier) {
    // Set before the client is added. The 2500 ms in the foreground, the focus loss and the quit
    // would each give it a reason to post if the switch were on.
    Services::RemoteConfig::Configure(std::nullopt, {"mt_enable_com_manager=false"});
    AddPlatform(settings, true, false);
    clock.Advance(milliseconds(2500));
    world->SendApplicationFocus(false);
    world->SendApplicationQuit();
    EXPECT_TRUE(PostsTo(ComManager::PlayTimePath).empty());
    EXPECT_FALSE(Engine::PreferenceStore::Instance().GetString("ID").empty());
}

TEST_F(StudioClientsTest, TheSendingLoopPostsAfterFramesWithEventsAndFinishesEverythingAtQuit) {
    AddPlatform(settings, false, true);
    // Five seconds of game time, so the loop has looked several times and found its queues empty.
    world->RunFrames(300, Frame);
    EXPECT_TRUE(poster->Posts().empty()) << "no events, no posts";

    PublisherEvents::LevelStarted(5);  // the publisher events reach the studio client
    world->RunFrames(61, Frame);       // the loop looks once a second of game time
    ASSERT_EQ(PostsTo(VantorInGameEventManager::EventPath).size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(poster->Posts()[0].body)["Level"], 5);

    // No frame runs between these starts and the quit, so the loop cannot have sent them: the
    // second post can come from the quit alone.
    VantorInGameEventManager::EventStarted("a", "1");
    VantorInGameEventManager::EventStarted("b", "2");
    const std::string t = Stamp(clock);
    world->SendApplicationQuit();
    const auto posts = PostsTo(VantorInGameEventManager::EventPath);
    ASSERT_EQ(posts.size(), 2u) << "the quit batch goes out at once";
    const auto spanning = nlohmann::json::parse(posts[1].body)["SpanningEvents"];
    ASSERT_EQ(spanning.size(), 2u);
    // The fields are name, start value, start time, end value, end time, start description and end
    // description. An event ended by force gets an end time 24 hours before its start, which tells
    // it from a finished one. The start description is empty here, hence the two separators in a
    // row.
    EXPECT_EQ(spanning[0], "a#!!#1#!!#" + t + "#!!#OnApplicationQuit#!!#" + Stamp(clock, -hours(24)) +
                               "#!!##!!#From ComManager");
    // rfind with position 0 tests whether the text starts with this prefix.
    EXPECT_EQ(spanning[1].get<std::string>().rfind("b#!!#2#!!#", 0), 0u);

    VantorInGameEventManager::StopImmediately();
    // Sending() is read after another second of game time, so the loop has had a chance to notice
    // the stop.
    world->RunFrames(61, Frame);
    EXPECT_FALSE(world->Find<VantorAnalyticsManager>()->Sending());
}

TEST_F(StudioClientsTest, LevelReportsStopReachingTheStudioWhenItsClientIsGone) {
    AddPlatform(settings, false, true);
    // Destroying the world takes the client with it. The level report that follows must go through
    // PublisherEvents without reaching the event client, so Initialized() stays false.
    world.reset();
    PublisherEvents::LevelStarted(2);
    EXPECT_FALSE(VantorInGameEventManager::Initialized()) << "the publisher events no longer call in";
}

// Settings come from the settings file or the environment, which wins; the key is never logged.
TEST_F(StudioClientsTest, SettingsComeFromTheFileAndTheEnvironmentWins) {
    const auto file = dir / "settings.json";
    struct Case {
        const char* fileText;  // null: no file
        std::map<std::string, std::string> env;
        VantorPlatformSettings expected;
        size_t warnings;
    };
    // An environment value wins over the file, except an empty one: the empty app id leaves "a"
    // from the file. A member of the wrong type costs one warning and that member alone, so the
    // key next to "url": 7 is still read. A studio section that is not an object, or a file that
    // is not valid JSON, costs one warning and leaves all three values empty. A missing file or a
    // missing section is normal and gives no warning.
    const Case cases[] = {
        {nullptr, {}, {"", "", ""}, 0},
        {R"({"studio": {"url": "https://e.example.org", "appId": "a", "authorizationKey": "s3cr3t"}})",
         {},
         {"https://e.example.org", "a", "s3cr3t"},
         0},
        {R"({"studio": {"url": "https://e.example.org", "appId": "a", "authorizationKey": "s3cr3t"}})",
         {{"VANTOR_STUDIO_URL", "http://127.0.0.1:9"},
          {"VANTOR_STUDIO_KEY", "envkey"},
          {"VANTOR_STUDIO_APP_ID", ""}},
         {"http://127.0.0.1:9", "a", "envkey"},
         0},
        {nullptr,
         {{"VANTOR_STUDIO_URL", "https://x.example.org"},
          {"VANTOR_STUDIO_APP_ID", "b"},
          {"VANTOR_STUDIO_KEY", "key-from-env"}},
         {"https://x.example.org", "b", "key-from-env"},
         0},
        {R"({"studio": {"url": 7, "authorizationKey": "s3cr3t"}})", {}, {"", "", "s3cr3t"}, 1},
        {R"({"studio": "s3cr3t"})", {}, {"", "", ""}, 1},
        {R"({"studio": {"authorizationKey": "s3cr3t")", {}, {"", "", ""}, 1},
        {R"({"publisher": {"gameId": "g"}})", {}, {"", "", ""}, 0},
    };
    for (const auto& c : cases) {
        // Removes the file of the row before, so that a row without text really runs without a
        // file.
        std::filesystem::remove(file);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load reads it.
        if (c.fileText) std::ofstream(file) << c.fileText;
        logged.clear();
        // Stands in for the environment lookup, so the process's own variables play no part. The
        // returned pointer refers to text inside the row, which outlives the call; null means not
        // set.
        const auto s = VantorPlatformSettings::Load(file, [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        const std::string label = c.fileText ? c.fileText : "(no file)";
        EXPECT_EQ(s.url, c.expected.url) << label;
        EXPECT_EQ(s.appId, c.expected.appId) << label;
        EXPECT_EQ(s.authorizationKey, c.expected.authorizationKey) << label;
        EXPECT_EQ(Logged().size(), c.warnings) << label;
        for (const auto& l : Logged()) EXPECT_EQ(l.find("s3cr3t"), std::string::npos) << l;
        // Searching for an empty string finds it at position 0, so without this guard the check
        // would fail in every row with no key.
        if (!s.authorizationKey.empty()) {
            EXPECT_EQ(s.Describe().find(s.authorizationKey), std::string::npos);
        }
    }
}

TEST_F(StudioClientsTest, TheServiceIsOffWithoutAUrlOrWithAnUnsafeOne) {
    EXPECT_EQ(StudioService::Start({"", "a", "k"}), nullptr);
    EXPECT_EQ(StudioService::Start({"", "a", "k"}), nullptr);
    // At most one and not exactly one: the message is given once per process, so an earlier test
    // may have used it up before this log was captured.
    EXPECT_LE(LoggedCount("no URL configured"), 1u) << "said once per run at most";
    // Plain http to another host is refused, while the tests below use it for loopback. The key in
    // these settings must not show up in the refusal.
    EXPECT_EQ(StudioService::Start({"http://events.example.org", "a", "s3cr3t"}), nullptr);
    EXPECT_EQ(LoggedCount("only https is allowed"), 1u);
    EXPECT_TRUE(world->FindAll<VantorPlatformManager>().empty());
    for (const auto& l : Logged()) EXPECT_EQ(l.find("s3cr3t"), std::string::npos) << l;
}

// The whole client against a real HTTP server on loopback.
class StudioOverHttpTest : public StudioClientsTest {
protected:
    // Keeps the service's own options except for the retry delays, which are cut to 5 ms at first
    // and 20 ms at most so that tests with retries end quickly.
    Services::HttpPosterOptions Options() const {
        auto o = StudioService::DefaultOptions();
        o.firstRetryDelay = milliseconds(5);
        o.maxRetryDelay = milliseconds(20);
        return o;
    }
    // Starts the service in the current world and runs one frame so that its clients are up. The
    // result is null if the URL is refused. The tests declare the server before the service, so
    // the service is destroyed first and never outlives its server.
    std::unique_ptr<StudioService> Start(const std::string& url, Services::HttpPosterOptions o) {
        auto service = StudioService::Start({url, "vantor-app-7", "k3y=="}, std::move(o));
        world->RunFrames(1, Frame);
        return service;
    }
};

TEST_F(StudioOverHttpTest, AScriptedLevelPostsExactlyTheseBodiesAndHeaders) {
    LoopbackServer server;
    auto service = Start(server.Url(), Options());
    ASSERT_NE(service, nullptr);
    // Read after the start, because it is the starting client that creates the identifier.
    const std::string player = Engine::PreferenceStore::Instance().GetString("ID");
    const std::string t0 = Stamp(clock);

    PublisherEvents::LevelStarted(3);
    clock.Advance(milliseconds(1000));
    const std::string t1 = Stamp(clock);
    VantorInGameEventManager::EventStarted("bonus_section", "walls", "from road");
    // The first look sends the level start alone: bonus_section is still running and is not sent
    // until it finishes.
    world->RunFrames(61, Frame);
    clock.Advance(milliseconds(1500));
    const std::string t2 = Stamp(clock);
    VantorInGameEventManager::EventFinished("bonus_section", "12", "podium");
    PublisherEvents::LevelCompleted(3);
    world->RunFrames(61, Frame);
    // Posts the play time, 1000 + 1500 = 2500 ms. The quit below comes with the game already out
    // of focus, so it adds a batch of events but no second play time.
    world->SendApplicationFocus(false);
    VantorInGameEventManager::EventStarted("next_level");
    world->SendApplicationQuit();
    // Waits up to 20 seconds for the queue to empty, so that the server has received everything
    // before its requests are compared.
    const auto report = service->Flush(seconds(20));
    EXPECT_EQ(report.dropped, 0u);

    // The beginning shared by the batches. Bodies are compared as text and not as parsed JSON, so
    // a change in member order or spacing fails the test.
    const std::string head = R"({"AppId":"vantor-app-7","UserId":")" + player + R"(","Level":3,)";
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"/api/installations/level_event_occured",
         head + R"("OneTimeEvents":["level_started#!!##!!#)" + t0 + R"(#!!#"],"SpanningEvents":[]})"},
        {"/api/installations/level_event_occured",
         head + R"("OneTimeEvents":["level_completed#!!##!!#)" + t2 +
             R"(#!!#"],"SpanningEvents":["bonus_section#!!#walls#!!#)" + t1 + "#!!#12#!!#" + t2 +
             R"(#!!#from road#!!#podium"]})"},
        {"/api/installations/player_play_time",
         R"({"app_id":"vantor-app-7","player_id":")" + player +
             R"(","milli_seconds":"2500","os_type":"android","version":"1.4.2"})"},
        {"/api/installations/level_event_occured",
         head + R"("OneTimeEvents":[],"SpanningEvents":["next_level#!!##!!#)" + t2 +
             "#!!#OnApplicationQuit#!!#" + Stamp(clock, -hours(24)) + R"(#!!##!!#From ComManager"]})"},
    };
    const auto got = server.Requests();
    // Checked before the loop, which uses the same index for both lists. The requests must also
    // arrive in the order they were posted.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].path, expected[i].first) << i;
        EXPECT_EQ(got[i].body, expected[i].second) << i;
        EXPECT_EQ(got[i].authorization, "Basic k3y==") << i;
        EXPECT_EQ(got[i].authorizationCount, 1u) << i;
        EXPECT_EQ(got[i].contentType, "application/json") << i;
        EXPECT_EQ(got[i].accept, "*/*") << i;
    }
    for (const auto& l : Logged()) EXPECT_EQ(l.find("k3y=="), std::string::npos) << l;
}

// The server sits on the first batch: frames go on with new events all the while, the transport's
// queue stays at its cap, and once the server answers the newest batches arrive.
TEST_F(StudioOverHttpTest, FramesGoOnWhileTheServerSitsOnARequestAndTheQueueStaysBounded) {
    LoopbackServer server;
    server.Hold();
    auto options = Options();
    options.capacity = 3;
    auto service = Start(server.Url(), options);
    VantorInGameEventManager::EventHappened("batch", "0");
    world->RunFrames(61, Frame);
    // Waits until batch 0 is in flight, so that it is the one the server holds and the later
    // batches have to queue behind it.
    ASSERT_TRUE(WaitFor([&] { return server.Held() == 1; }));
    for (int second = 1; second <= 8; ++second) {
        VantorInGameEventManager::EventHappened("batch", std::to_string(second));
        for (int f = 0; f < 61; ++f) {
            VantorInGameEventManager::EventHappened("tick");
            world->Frame(Frame);
        }
    }
    // All those frames ran while the first request was still unanswered.
    EXPECT_EQ(server.Answered(), 0u);
    const auto held = service->Poster().Stats();
    // Up to three posts wait and one is in flight, so at most 3 + 1 = 4 are counted as queued.
    EXPECT_LE(held.queued, options.capacity + 1);
    // The "batch" events are numbered 0 to 8 and go out in more batches than the four there is
    // room for, so some must have been pushed out.
    EXPECT_GT(held.droppedOverflow, 0u);
    const uint64_t accepted = held.accepted;

    server.Release();
    ASSERT_TRUE(WaitFor([&] { return service->Poster().Stats().queued == 0; }));
    const auto s = service->Poster().Stats();
    // No frame has run since accepted was read, so no new post came in. Each accepted post was
    // either delivered or pushed out, with none lost unseen.
    EXPECT_EQ(s.delivered + s.droppedOverflow, accepted);
    const auto got = server.Requests();
    ASSERT_EQ(got.size(), options.capacity + 1);
    // The request in flight survives and the three newest follow it; what overflows is taken from
    // the waiting posts between them.
    EXPECT_NE(got[0].body.find("batch#!!#0#!!#"), std::string::npos);
    EXPECT_NE(got.back().body.find("batch#!!#8#!!#"), std::string::npos) << "the newest batch is kept";
}

// Down, then failing with 500, then well: the batch made meanwhile arrives once it recovers.
TEST_F(StudioOverHttpTest, ABatchMadeWhileTheServerIsDownOrFailingArrivesOnceItRecovers) {
    // Nothing listens on this port yet, so the first attempts fail to connect.
    const int port = TestHttp::FreePort();
    std::optional<LoopbackServer> server;
    auto service = Start("http://127.0.0.1:" + std::to_string(port), Options());
    Engine::PreferenceStore::Instance().SetInt("CURRENT_LEVEL", 6);
    PublisherEvents::LevelFailed(6);
    world->RunFrames(61, Frame);
    // Two retries show that the batch was tried while the server was down and is still being kept.
    ASSERT_TRUE(WaitFor([&] { return service->Poster().Stats().retries >= 2; }));
    server.emplace(port);
    // The first two requests get 500 and the third gets 200, so the server sees exactly three.
    server->AnswerWith([](size_t n) { return n < 2 ? 500 : 200; });
    ASSERT_TRUE(WaitFor([&] { return service->Poster().Stats().delivered == 1; }));
    const auto got = server->Requests();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].body, got[2].body) << "the same batch, sent again";
    // The test clock has not moved since the event, so this is the time it was reported. Sending
    // again does not stamp it anew.
    EXPECT_EQ(nlohmann::json::parse(got[2].body)["OneTimeEvents"][0],
              "level_failed#!!##!!#" + Stamp(clock) + "#!!#");
    EXPECT_EQ(service->Poster().Stats().Dropped(), 0u);
}

// At quit the flush waits a bounded time: with the server sitting on a request it returns while
// the server still holds it, and says how many reports were dropped.
TEST_F(StudioOverHttpTest, TheQuitFlushWithASlowServerReturnsAndSaysWhatWasDropped) {
    LoopbackServer server;
    server.Hold();
    auto service = Start(server.Url(), Options());
    PublisherEvents::LevelStarted(1);
    world->RunFrames(61, Frame);
    ASSERT_TRUE(WaitFor([&] { return server.Held() == 1; }));
    VantorInGameEventManager::EventStarted("store");
    // Gives the quit a period of play time to report.
    clock.Advance(milliseconds(1200));
    world->SendApplicationQuit();  // the play time and the quit batch join the queue
    // The three posts are the batch held by the server, the play time and the quit batch. None is
    // answered within 100 ms, so the one in flight counts as dropped too.
    const auto report = service->Flush(milliseconds(100));
    EXPECT_EQ(server.Held(), 1u) << "the flush did not wait for the server";
    EXPECT_EQ(report.delivered, 0u);
    EXPECT_EQ(report.dropped, 3u);
    EXPECT_EQ(LoggedCount("3 post(s) could not be delivered"), 1u);
}

}  // namespace
