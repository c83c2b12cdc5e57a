/*
 * Exercises the HTTP poster against servers on the loopback interface. Post only queues; delivery
 * happens in the background, and each outcome is counted in Stats as delivered or under a reason
 * for the drop. The tests therefore post, wait for the counters to settle, and then compare them
 * with what the server saw. Servers can hold requests or answer with chosen statuses to steer a
 * post to one outcome. A poster must not outlive its server, so the server is declared first and
 * destroyed last.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/Log.h"
#include "services/http/CurlHttpPoster.h"
#include "services/http/HttpEndpoint.h"
#include "tests/services/http/LoopbackServer.h"

using namespace Services;
using std::chrono::milliseconds;
using TestHttp::LoopbackServer;
using TestHttp::WaitFor;

namespace {

// Parses a URL that the test expects to be accepted. On a refusal it reports the reason and
// returns a default endpoint, so the test fails with a message and an empty optional is not
// dereferenced.
HttpEndpoint Loopback(const std::string& url) {
    std::string why;
    auto e = HttpEndpoint::Parse(url, &why);
    EXPECT_TRUE(e) << url << ": " << why;
    return e.value_or(HttpEndpoint{});
}

// Short delays so that retries happen while the test looks; the limits are those of the game.
HttpPosterOptions Quick() {
    HttpPosterOptions o;
    o.name = "test poster";
    o.capacity = 16;
    o.connectTimeout = milliseconds(2000);
    o.requestTimeout = milliseconds(5000);
    o.firstRetryDelay = milliseconds(5);
    o.maxRetryDelay = milliseconds(20);
    // High enough that a test which keeps the server down does not run into the limit: 1000
    // attempts at most 20 ms apart last up to about 20 seconds. The test for giving up lowers it
    // to 3.
    o.maxAttempts = 1000;
    return o;
}

// The key in the Authorization header is a marker: one test checks that it reaches the server,
// another that it stays out of the log.
HttpPost Body(const std::string& body) {
    return HttpPost{
        "/api/things", {{"Authorization", "Basic s3cr3t-key"}, {"Content-Type", "application/json"}}, body};
}

// Lists bodies in the order the server recorded them, including requests it received but whose
// answer the client did not wait for.
std::vector<std::string> Bodies(const LoopbackServer& server) {
    std::vector<std::string> out;
    for (const auto& r : server.Requests()) out.push_back(r.body);
    return out;
}

class HttpPosterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetSink([this](Engine::LogLevel, std::string_view m) {
            // Messages can come from the poster's own thread while the test reads them, so each
            // access to logged takes this mutex.
            std::lock_guard lock(logMutex);
            logged.emplace_back(m);
        });
    }
    // A poster lives inside the test body and is gone by now, so its last messages have already
    // reached the sink.
    void TearDown() override { Engine::Log::ResetSink(); }
    bool LoggedSomething(const std::string& part) {
        std::lock_guard lock(logMutex);
        return std::any_of(logged.begin(), logged.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    // Returns a copy made under the lock, so the caller can loop over it while new messages
    // arrive.
    std::vector<std::string> Logged() {
        std::lock_guard lock(logMutex);
        return logged;
    }
    std::mutex logMutex;
    std::vector<std::string> logged;
};

struct EndpointCase {
    const char* url;
    bool accepted;
    const char* baseUrl;  // when accepted
    bool loopback;
};

TEST(HttpEndpointTest, HttpsEverywhereAndPlainHttpOnlyToLoopback) {
    const EndpointCase cases[] = {
        {"https://events.example.org", true, "https://events.example.org", false},
        {"https://events.example.org:8443/v2/", true, "https://events.example.org:8443/v2", false},
        {"HTTPS://Events.Example.org", true, "https://events.example.org", false},
        {"http://127.0.0.1:8080", true, "http://127.0.0.1:8080", true},
        {"http://127.3.4.5/", true, "http://127.3.4.5", true},
        {"http://localhost:9000/base", true, "http://localhost:9000/base", true},
        {"http://[::1]:9000", true, "http://[::1]:9000", true},
        {"http://events.example.org", false, "", false},
        {"http://127.0.0.1.example.org", false, "", false},
        {"http://128.0.0.1", false, "", false},
        {"ftp://127.0.0.1", false, "", false},
        {"https://user:pw@events.example.org", false, "", false},
        {"https://events.example.org/?key=1", false, "", false},
        {"events.example.org", false, "", false},
        {"", false, "", false},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto e = HttpEndpoint::Parse(c.url, &why);
        EXPECT_EQ(e.has_value(), c.accepted) << c.url;
        if (e) {
            EXPECT_EQ(e->baseUrl, c.baseUrl) << c.url;
            EXPECT_EQ(e->loopback, c.loopback) << c.url;
        } else {
            EXPECT_FALSE(why.empty()) << c.url;
            EXPECT_EQ(why.find("pw"), std::string::npos) << "the reason never repeats the URL";
        }
    }
}

TEST_F(HttpPosterTest, DeliversThePathHeadersAndBodyAsGiven) {
    LoopbackServer server;
    // The added slash must not double up with the one that starts the post's path; the server
    // should see "/api/things".
    CurlHttpPoster poster(Loopback(server.Url() + "/"), Quick());
    ASSERT_TRUE(poster.Post(Body(R"({"a":"b"})")));
    ASSERT_TRUE(WaitFor([&] { return poster.Stats().delivered == 1; }));
    const auto got = server.Requests();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].path, "/api/things");
    EXPECT_EQ(got[0].body, R"({"a":"b"})");
    EXPECT_EQ(got[0].authorization, "Basic s3cr3t-key");
    // Counts the headers and not just their value, because a header sent twice would still show
    // the right text.
    EXPECT_EQ(got[0].authorizationCount, 1u);
    EXPECT_EQ(got[0].contentType, "application/json");
    EXPECT_EQ(poster.Stats().Dropped(), 0u);
    EXPECT_EQ(poster.Stats().queued, 0u);
}

// While the server sits on a request, posting goes on and never waits for it, and the queue keeps
// only the newest posts: the oldest are dropped and counted.
TEST_F(HttpPosterTest, AHeldRequestNeitherBlocksPostingNorGrowsTheQueuePastItsCap) {
    LoopbackServer server;
    server.Hold();
    HttpPosterOptions options = Quick();
    // With "first" on the wire, ten posts compete for four places. "later 0" to "later 3" fill
    // them, and each of "later 4" to "later 9" pushes out the oldest, so six are dropped and 6 to
    // 9 remain.
    options.capacity = 4;
    CurlHttpPoster poster(Loopback(server.Url()), options);
    ASSERT_TRUE(poster.Post(Body("first")));
    // Waits until the server has the request. Were "first" still in the queue, it would be the
    // oldest entry there and the first to be dropped.
    ASSERT_TRUE(WaitFor([&] { return server.Held() == 1; }));
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(poster.Post(Body("later " + std::to_string(i))));
    // Every Post above returned while the first request was still unanswered.
    EXPECT_EQ(server.Answered(), 0u);
    const HttpPosterStats held = poster.Stats();
    EXPECT_EQ(held.queued, 5u) << "four waiting and one on the wire";
    EXPECT_EQ(held.droppedOverflow, 6u);
    EXPECT_TRUE(LoggedSomething("oldest are dropped"));

    server.Release();
    // One held request plus the four that stayed in the queue.
    ASSERT_TRUE(WaitFor([&] { return poster.Stats().delivered == 5; }));
    EXPECT_EQ(Bodies(server),
              (std::vector<std::string>{"first", "later 6", "later 7", "later 8", "later 9"}));
}

TEST_F(HttpPosterTest, PostsMadeWhileTheServerIsDownArriveInOrderOnceItIsUp) {
    // Nothing listens on this port yet, so connections are refused until the server is started on
    // the same number below.
    const int port = TestHttp::FreePort();
    std::optional<LoopbackServer> server;  // outlives the poster: its connection closes first
    CurlHttpPoster poster(Loopback("http://127.0.0.1:" + std::to_string(port)), Quick());
    for (const char* b : {"one", "two", "three"}) ASSERT_TRUE(poster.Post(Body(b)));
    // Two retries show that at least two attempts failed, so the posts really did wait through an
    // outage.
    ASSERT_TRUE(WaitFor([&] { return poster.Stats().retries >= 2; })) << "connection refused is retried";
    EXPECT_EQ(poster.Stats().delivered, 0u);

    server.emplace(port);
    ASSERT_EQ(server->Port(), port);
    ASSERT_TRUE(WaitFor([&] { return poster.Stats().delivered == 3; }));
    // A post that is being retried keeps its place at the front, so "two" and "three" do not
    // overtake "one".
    EXPECT_EQ(Bodies(*server), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(poster.Stats().Dropped(), 0u);
    // Goes through what was logged during the whole outage; the key sent with each post must not
    // appear in it.
    for (const std::string& line : Logged()) EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
}

struct StatusCase {
    int status;
    bool retried;
};

// The server refuses the first attempt with a status: a transient refusal is sent again and arrives,
// any other is dropped after one attempt.
TEST_F(HttpPosterTest, TransientRefusalsAreRetriedAndOthersDropped) {
    // The choice is made by single status and not by class: 501 is dropped although the other 5xx
    // codes here are retried, and 408 and 429 are retried although the other 4xx codes are not.
    const StatusCase cases[] = {{500, true}, {502, true},  {503, true},  {504, true},  {408, true},
                                {429, true}, {400, false}, {401, false}, {404, false}, {501, false}};
    for (const auto& c : cases) {
        LoopbackServer server;
        // n counts requests from 0, so the first gets the refusal and any later one succeeds.
        server.AnswerWith([&](size_t n) { return n == 0 ? c.status : 200; });
        CurlHttpPoster poster(Loopback(server.Url()), Quick());
        ASSERT_TRUE(poster.Post(Body("x")));
        // The queued count includes a post that is on the wire or waiting for a retry, so 0 means
        // its outcome is settled, whether delivered or dropped.
        ASSERT_TRUE(WaitFor([&] { return poster.Stats().queued == 0; })) << c.status;
        const HttpPosterStats s = poster.Stats();
        if (c.retried) {
            EXPECT_EQ(s.delivered, 1u) << c.status;
            EXPECT_EQ(s.retries, 1u) << c.status;
            EXPECT_EQ(server.Count(), 2u) << c.status;
        } else {
            EXPECT_EQ(s.delivered, 0u) << c.status;
            EXPECT_EQ(s.droppedRefused, 1u) << c.status;
            EXPECT_EQ(server.Count(), 1u) << c.status;
        }
    }
}

TEST_F(HttpPosterTest, AServerThatKeepsFailingIsGivenUpOnAfterTheLastAttempt) {
    LoopbackServer server;
    server.AnswerWith([](size_t) { return 503; });
    HttpPosterOptions options = Quick();
    // The limit counts the first attempt too, so the server sees three requests in total and not
    // three retries after the first.
    options.maxAttempts = 3;
    CurlHttpPoster poster(Loopback(server.Url()), options);
    ASSERT_TRUE(poster.Post(Body("x")));
    ASSERT_TRUE(WaitFor([&] { return poster.Stats().queued == 0; }));
    EXPECT_EQ(server.Count(), 3u);
    EXPECT_EQ(poster.Stats().droppedGaveUp, 1u);
}

TEST_F(HttpPosterTest, AnAnswerThatIsNotHttpIsDroppedNotRepeated) {
    TestHttp::GarbageServer server;
    CurlHttpPoster poster(Loopback(server.Url()), Quick());
    ASSERT_TRUE(poster.Post(Body("x")));
    ASSERT_TRUE(WaitFor([&] { return poster.Stats().queued == 0; }));
    // A reply that cannot be read as HTTP is counted like a refusal, apart from failures to
    // connect, which are retried.
    EXPECT_EQ(poster.Stats().droppedRefused, 1u);
    EXPECT_EQ(server.Connections(), 1);
    // The poster goes on working for the next post.
    ASSERT_TRUE(poster.Post(Body("y")));
    ASSERT_TRUE(WaitFor([&] { return poster.Stats().queued == 0; }));
    // The counters add up over the poster's life, so this second drop brings the count to 2.
    EXPECT_EQ(poster.Stats().droppedRefused, 2u);
}

TEST_F(HttpPosterTest, ASlowServerTimesOutOncePerPostAndIsNotSentItAgain) {
    LoopbackServer server;
    server.Hold();
    HttpPosterOptions options = Quick();
    // Cuts the five seconds of Quick to 100 ms so that the held request times out quickly. The
    // connection itself succeeded and the server has the body, so sending it again would make it
    // arrive twice.
    options.requestTimeout = milliseconds(100);
    CurlHttpPoster poster(Loopback(server.Url()), options);
    ASSERT_TRUE(poster.Post(Body("slow")));
    ASSERT_TRUE(WaitFor([&] { return poster.Stats().droppedTimedOut == 1; }));
    EXPECT_EQ(server.Answered(), 0u) << "the client gave up before the server answered";
    // Has to come before the next post, which would otherwise be held and time out as well.
    server.Release();
    ASSERT_TRUE(poster.Post(Body("after")));
    ASSERT_TRUE(WaitFor([&] { return poster.Stats().delivered == 1; }));
    // "slow" appears once: the server recorded it although the client gave up, and it was not
    // repeated.
    EXPECT_EQ(Bodies(server), (std::vector<std::string>{"slow", "after"}));
}

// Stopping gives the queue a bounded time: with the server sitting on the first request, Stop
// returns while the server still holds it, and says what was dropped.
TEST_F(HttpPosterTest, StoppingWithASlowServerReturnsAndCountsWhatWasDropped) {
    LoopbackServer server;
    server.Hold();
    CurlHttpPoster poster(Loopback(server.Url()), Quick());
    for (const char* b : {"a", "b", "c"}) ASSERT_TRUE(poster.Post(Body(b)));
    // Makes sure "a" is on the wire while "b" and "c" wait, so Stop meets both kinds of unfinished
    // post.
    ASSERT_TRUE(WaitFor([&] { return server.Held() == 1; }));
    // 50 ms is far below the five-second request timeout, so Stop has to abandon the request in
    // progress to return in time.
    const HttpStopReport report = poster.Stop(milliseconds(50));
    EXPECT_EQ(server.Held(), 1u) << "Stop did not wait for the server";
    EXPECT_EQ(report.delivered, 0u);
    // The post on the wire counts as dropped along with the two still waiting, since no answer
    // came for it.
    EXPECT_EQ(report.dropped, 3u);
    EXPECT_EQ(poster.Stats().droppedAtStop, 3u);
    EXPECT_TRUE(LoggedSomething("3 post(s)"));
    EXPECT_FALSE(poster.Post(Body("too late")));
    // A post offered after Stop has its own counter, so it does not alter the number dropped at
    // the stop.
    EXPECT_EQ(poster.Stats().rejectedStopped, 1u);
    EXPECT_EQ(poster.Stop(milliseconds(50)).dropped, 3u) << "a second Stop reports the first";
}

// A post waiting out a long retry delay is sent at once when the poster stops.
TEST_F(HttpPosterTest, StoppingSendsWhatWaitsForARetryWithoutWaitingOutTheDelay) {
    const int port = TestHttp::FreePort();
    HttpPosterOptions options = Quick();
    // One hour. The maximum below has to be raised as well, or its 20 ms would cap this delay and
    // the retry would come by itself.
    options.firstRetryDelay = milliseconds(3'600'000);
    options.maxRetryDelay = milliseconds(3'600'000);
    std::optional<LoopbackServer> server;
    CurlHttpPoster poster(Loopback("http://127.0.0.1:" + std::to_string(port)), options);
    ASSERT_TRUE(poster.Post(Body("kept")));
    // The server starts only after the first attempt has failed; started earlier, it could receive
    // the post with no retry involved.
    ASSERT_TRUE(WaitFor([&] { return poster.Stats().retries == 1; }));
    server.emplace(port);
    // Twenty seconds is the limit and not the expected time. It is far less than the hour still to
    // wait, so a delivery proves that Stop cut the delay short.
    const HttpStopReport report = poster.Stop(milliseconds(20'000));
    EXPECT_EQ(report.delivered, 1u);
    EXPECT_EQ(report.dropped, 0u);
    EXPECT_EQ(Bodies(*server), std::vector<std::string>{"kept"});
}

TEST_F(HttpPosterTest, AHeaderWithALineBreakIsRefusedBeforeAnythingIsSent) {
    LoopbackServer server;
    CurlHttpPoster poster(Loopback(server.Url()), Quick());
    HttpPost post = Body("x");
    // On the wire, CR LF ends a header line, so the rest of this value would become a header of
    // its own.
    post.headers.push_back({"X-Note", "a\r\nInjected: yes"});
    EXPECT_FALSE(poster.Post(post));
    // Read without waiting, because the refusal is decided inside Post and nothing was queued.
    EXPECT_EQ(poster.Stats().droppedRefused, 1u);
    ASSERT_TRUE(poster.Post(Body("fine")));
    ASSERT_TRUE(WaitFor([&] { return poster.Stats().delivered == 1; }));
    // Only the later post arrived, so the refused one left nothing behind and the poster still
    // works.
    EXPECT_EQ(Bodies(server), std::vector<std::string>{"fine"});
}

}  // namespace
