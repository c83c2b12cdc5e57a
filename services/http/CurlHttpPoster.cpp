/*
 * Sends HTTP posts in the background through libcurl, one at a time, from a bounded queue. Post
 * checks and queues a message and wakes the worker thread; Run takes the front item, Prepare sets
 * up the transfer, and Finish uses Classify to count it as delivered, drop it or put it back for a
 * later try. A mutex guards the queue, flags and counters shared with callers. Stop ends intake,
 * gives the worker until a deadline, joins it, and only then frees the curl handles.
 */
#include "services/http/CurlHttpPoster.h"


#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "engine/storage/Log.h"
#include "services/http/CurlLibrary.h"

namespace Services {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Only Transient leads to another attempt. TimedOut is kept apart because the server may already
// have handled the post, and repeating it could deliver it twice.
enum class Outcome { Delivered, Transient, TimedOut, Refused };

struct Verdict {
    Outcome outcome;
    std::string problem;  // a short, header-free description for the log; empty when delivered
};

// The transport result is judged first, and the HTTP status counts only after CURLE_OK. So 204 is
// Delivered, 429 and 503 are Transient, and 404 and 501 are Refused.
Verdict Classify(const CurlLibrary& curl, CURLcode code, long status) {
    switch (code) {
        case CURLE_OK:
            break;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
            return {Outcome::Transient, std::string("not reachable (") + curl.easy_strerror(code) + ")"};
        case CURLE_OPERATION_TIMEDOUT:
            return {Outcome::TimedOut, "no answer in time"};
        case CURLE_WEIRD_SERVER_REPLY:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return {Outcome::Refused, "the answer was not HTTP"};
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CACERT_BADFILE:
            return {Outcome::Refused,
                    std::string("secure connection refused (") + curl.easy_strerror(code) + ")"};
        default:
            return {Outcome::Refused, std::string("failed (") + curl.easy_strerror(code) + ")"};
    }
    if (status >= 200 && status < 300) return {Outcome::Delivered, {}};
    const std::string answered = "answered HTTP " + std::to_string(status);
    if (status == 408 || status == 429 || (status >= 500 && status != 501 && status < 600))
        return {Outcome::Transient, answered};
    return {Outcome::Refused, answered};
}

bool HasLineBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

// libcurl treats any other return value as a write error and would fail the transfer, so the full
// size is claimed.
size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;  // answers are not read
}

int MillisUntil(Clock::time_point t, Clock::time_point now) {
    if (t <= now) return 0;
    // Rounding up keeps the wait from ending early: 0.2 ms becomes 1, where rounding down would
    // give 0 and make the worker spin. The cap keeps the result within int.
    const auto ms = std::chrono::ceil<milliseconds>(t - now).count();
    return static_cast<int>(std::min<long long>(ms, 60'000));
}

}  // namespace

// State shared between callers and the worker. The mutex covers the queue, flags, counters and
// logged keys; endpoint and options are set before the thread starts and only read afterwards. The
// curl handles are the worker's while it runs, except for multi_wakeup, which libcurl allows from
// other threads.
struct CurlHttpPoster::Impl {
    struct Item {
        HttpPost post;
        int attempts = 0;
        // Earliest time of the next attempt; the default lies in the past, so a new post is due at
        // once.
        Clock::time_point notBefore{};
    };

    HttpEndpoint endpoint;
    HttpPosterOptions options;
    const CurlLibrary* curl = nullptr;  // set before the worker starts, never null there
    CURLM* multi = nullptr;
    CURL* easy = nullptr;

    mutable std::mutex mutex;
    std::deque<Item> queue;
    // True while a post has left the queue but has no result yet, so that Stats can still count
    // it.
    bool inFlight = false;
    bool accepting = true;
    bool stopping = false;
    Clock::time_point deadline{};
    HttpPosterStats stats;
    // Set by the Stop that did the work; later calls return it unchanged.
    std::optional<HttpStopReport> stopReport;
    std::set<std::string> logged;  // problems already reported
    std::thread worker;

    // Logs a problem the first time it occurs. Never given a header or body.
    void LogOnce(const std::string& key, const std::string& message) {
        {
            // Takes the mutex itself, so it must not be called with the mutex held. The lock ends
            // before the warning is written, which keeps logging from holding up Post.
            std::lock_guard lock(mutex);
            if (!logged.insert(key).second) return;
        }
        Engine::Log::Warning(options.name + ": " + message);
    }

    // Sets up the reused easy handle for one post; the reset clears its options but keeps live
    // connections for reuse. The caller owns the returned header list and must keep it until the
    // handle has left the multi handle.
    curl_slist* Prepare(const Item& item) {
        curl->easy_reset(easy);
        const std::string url = endpoint.baseUrl + item.post.path;
        // libcurl copies string options, so the local url may go out of scope before the transfer
        // runs.
        curl->easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, endpoint.scheme.c_str());
        // Redirects are not followed, so a 3xx answer reaches Classify and ends as Refused.
        curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!options.caBundle.empty()) curl->easy_setopt(easy, CURLOPT_CAINFO, options.caBundle.c_str());
        curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connectTimeout.count()));
        curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.requestTimeout.count()));
        curl->easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying the body, so the item must neither move nor
        // change until the transfer is over.
        curl->easy_setopt(easy, CURLOPT_POSTFIELDS, item.post.body.data());
        // The explicit size allows zero bytes in the body, which would otherwise end it early.
        curl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(item.post.body.size()));
        curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Discard);
        curl_slist* headers = nullptr;
        for (const HttpHeader& h : item.post.headers)
            headers = curl->slist_append(headers, (h.name + ": " + h.value).c_str());
        // A small post goes in one piece, without waiting for a "100 Continue".
        headers = curl->slist_append(headers, "Expect:");
        curl->easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        return headers;
    }

    // What the worker does with a finished transfer.
    void Finish(Item item, CURLcode code) {
        // Stays 0 when no response arrived; Classify then decides by the curl code.
        long status = 0;
        curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        const Verdict v = Classify(*curl, code, status);
        std::string logKey, logLine;
        {
            std::lock_guard lock(mutex);
            inFlight = false;
            ++item.attempts;
            switch (v.outcome) {
                case Outcome::Delivered:
                    ++stats.delivered;
                    return;
                case Outcome::TimedOut:
                    ++stats.droppedTimedOut;
                    logKey = "timeout";
                    logLine = endpoint.Describe() + ": " + v.problem + "; the post is not repeated";
                    break;
                case Outcome::Refused:
                    ++stats.droppedRefused;
                    logKey = "refused " + v.problem;
                    logLine = endpoint.Describe() + " " + v.problem + "; the post is dropped";
                    break;
                case Outcome::Transient:
                    // Checked before the attempt limit: once stopping, a failed post is dropped at
                    // once and not queued again.
                    if (stopping) {
                        ++stats.droppedAtStop;
                    } else if (item.attempts >= options.maxAttempts) {
                        ++stats.droppedGaveUp;
                        logKey = "gave up";
                        logLine = endpoint.Describe() + " " + v.problem + " after " +
                                  std::to_string(item.attempts) + " attempts; the post is dropped";
                    } else {
                        ++stats.retries;
                        auto delay = options.firstRetryDelay;
                        // Doubles the delay for each earlier failure. With a first delay of 1 s
                        // and a maximum of 5 s, the waits are 1, 2, 4 and then 5 s, as the 8 is
                        // cut by min.
                        for (int i = 1; i < item.attempts && delay < options.maxRetryDelay; ++i) delay *= 2;
                        item.notBefore = Clock::now() + std::min(delay, options.maxRetryDelay);
                        // Back to the front to keep the sending order; the posts behind it wait
                        // out its delay too.
                        queue.push_front(std::move(item));
                        // New posts may have filled the queue during the transfer. The one just
                        // put back is the oldest, so it is the one that goes.
                        if (queue.size() > options.capacity) {
                            queue.pop_front();
                            ++stats.droppedOverflow;
                        }
                        logKey = "transient " + v.problem;
                        logLine = endpoint.Describe() + " " + v.problem + "; will retry";
                    }
                    break;
            }
        }
        // Only after the locked block, because LogOnce locks the same mutex.
        if (!logKey.empty()) LogOnce(logKey, logLine);
    }

    // The worker's loop: decide under the lock, do network work without it, then sleep in
    // multi_poll. At most one post is in transfer at a time.
    void Run() {
        std::optional<Item> current;
        curl_slist* headers = nullptr;
        for (;;) {
            int pollMs = 1000;
            bool start = false;
            {
                std::lock_guard lock(mutex);
                const auto now = Clock::now();
                // Tested before anything is taken from the queue, so a deadline already passed
                // ends the loop even with posts left.
                if (stopping && now >= deadline) break;
                if (!current && !queue.empty()) {
                    // While stopping, retry delays are ignored so that the remaining time is used
                    // for a last attempt.
                    if (stopping || queue.front().notBefore <= now) {
                        current = std::move(queue.front());
                        queue.pop_front();
                        inFlight = true;
                        start = true;
                    } else {
                        pollMs = MillisUntil(queue.front().notBefore, now);
                    }
                }
                // Ends before the deadline once nothing is queued or in transfer.
                if (!current && queue.empty() && stopping) break;
                if (stopping) pollMs = std::min(pollMs, MillisUntil(deadline, now));
            }
            if (start) {
                headers = Prepare(*current);
                curl->multi_add_handle(multi, easy);
            }
            if (current) {
                int running = 0;
                curl->multi_perform(multi, &running);
                int left = 0;
                bool done = false;
                CURLcode result = CURLE_OK;
                while (CURLMsg* msg = curl->multi_info_read(multi, &left)) {
                    if (msg->msg == CURLMSG_DONE) {
                        done = true;
                        // Copied out here because the message is no longer valid after the handle
                        // is removed.
                        result = msg->data.result;
                    }
                }
                if (done) {
                    // The handle refers to the header list, so it is removed before the list is
                    // freed.
                    curl->multi_remove_handle(multi, easy);
                    curl->slist_free_all(std::exchange(headers, nullptr));
                    Finish(std::move(*current), result);
                    current.reset();
                    // Skips the poll so that the next queued post can start immediately.
                    continue;
                }
                long timeout = -1;
                curl->multi_timeout(multi, &timeout);
                // libcurl reports -1 when it has no timer; otherwise its timer may shorten the
                // sleep.
                if (timeout >= 0) pollMs = std::min(pollMs, static_cast<int>(std::min(timeout, 1000L)));
            }
            // Returns early on socket activity or a multi_wakeup. A wakeup sent just before the
            // call is not lost: it makes this poll return at once.
            curl->multi_poll(multi, nullptr, 0, pollMs, nullptr);
        }
        // Only a passed deadline leaves a post here; removing the handle aborts its transfer.
        if (current) {
            curl->multi_remove_handle(multi, easy);
            curl->slist_free_all(std::exchange(headers, nullptr));
        }
        std::lock_guard lock(mutex);
        // The aborted post has left the queue, so it is added separately.
        stats.droppedAtStop += queue.size() + (current ? 1 : 0);
        queue.clear();
        inFlight = false;
    }
};

CurlHttpPoster::CurlHttpPoster(HttpEndpoint endpoint, HttpPosterOptions options)
    : impl(std::make_unique<Impl>()) {
    impl->endpoint = std::move(endpoint);
    impl->options = std::move(options);
    // With a capacity of 0, Post would remove every item right after adding it.
    impl->options.capacity = std::max<size_t>(impl->options.capacity, 1);
    impl->options.maxAttempts = std::max(impl->options.maxAttempts, 1);
    std::string unavailable;
    impl->curl = Curl(&unavailable);
    if (!impl->curl) {
        impl->accepting = false;
        Engine::Log::Error(impl->options.name + ": " + unavailable + "; nothing will be sent");
        return;
    }
    impl->multi = impl->curl->multi_init();
    impl->easy = impl->curl->easy_init();
    if (!impl->multi || !impl->easy) {
        impl->accepting = false;
        Engine::Log::Error(impl->options.name + ": the HTTP client could not start; nothing will be sent");
        return;
    }
    // Started last, since Run uses the handles and options without checking them.
    impl->worker = std::thread([this] { impl->Run(); });
}

CurlHttpPoster::~CurlHttpPoster() {
    Stop(milliseconds(0));
}

// Returns false when intake is closed or the post holds a line break. True means queued, not
// delivered: a later overflow or a failed transfer can still drop it.
bool CurlHttpPoster::Post(HttpPost post) {
    // A line break would end the request or header line early and turn the rest into lines of its
    // own.
    bool badHeader = HasLineBreak(post.path);
    for (const HttpHeader& h : post.headers)
        badHeader = badHeader || HasLineBreak(h.name) || HasLineBreak(h.value);
    bool overflowed = false;
    {
        std::lock_guard lock(impl->mutex);
        if (!impl->accepting) {
            ++impl->stats.rejectedStopped;
            return false;
        }
        ++impl->stats.accepted;
        if (badHeader) {
            // Counted as both accepted and dropped, so the accepted total still accounts for it.
            ++impl->stats.droppedRefused;
        } else {
            impl->queue.push_back(Impl::Item{std::move(post)});
            while (impl->queue.size() > impl->options.capacity) {
                impl->queue.pop_front();
                ++impl->stats.droppedOverflow;
                overflowed = true;
            }
            // Under the lock: Stop frees the handle only after it has seen `accepting` false.
            impl->curl->multi_wakeup(impl->multi);
        }
    }
    if (badHeader) {
        impl->LogOnce("header", "a post whose path or header holds a line break was dropped");
        return false;
    }
    if (overflowed)
        impl->LogOnce("overflow", "the queue is full (" + std::to_string(impl->options.capacity) +
                                      " posts); the oldest are dropped");
    return true;
}

HttpPosterStats CurlHttpPoster::Stats() const {
    std::lock_guard lock(impl->mutex);
    HttpPosterStats s = impl->stats;
    s.queued = impl->queue.size() + (impl->inFlight ? 1 : 0);
    return s;
}

// Closes intake, lets the worker send until maxWait has passed, then frees curl. The report covers
// this stop alone: with 10 delivered before and 12 after, it says 2. A negative wait counts as
// zero.
HttpStopReport CurlHttpPoster::Stop(milliseconds maxWait) {
    HttpPosterStats before;
    {
        std::lock_guard lock(impl->mutex);
        if (impl->stopReport) return *impl->stopReport;
        impl->accepting = false;
        impl->stopping = true;
        impl->deadline = Clock::now() + std::max(maxWait, milliseconds(0));
        before = impl->stats;
    }
    if (impl->worker.joinable()) {
        // Cuts short a poll that could otherwise sleep on for up to a second.
        impl->curl->multi_wakeup(impl->multi);
        impl->worker.join();
    }
    // Nothing is sent any more: close the connection now rather than when the last owner lets go.
    if (impl->easy) impl->curl->easy_cleanup(std::exchange(impl->easy, nullptr));
    // The easy handle is cleaned up before the multi handle, the order libcurl asks for.
    if (impl->multi) impl->curl->multi_cleanup(std::exchange(impl->multi, nullptr));
    HttpStopReport report;
    {
        std::lock_guard lock(impl->mutex);
        report.delivered = impl->stats.delivered - before.delivered;
        report.dropped = impl->stats.Dropped() - before.Dropped();
        impl->stopReport = report;
    }
    if (report.dropped > 0)
        Engine::Log::Warning(impl->options.name + ": " + std::to_string(report.dropped) +
                             " post(s) could not be delivered before stopping and were dropped");
    return report;
}

const HttpEndpoint& CurlHttpPoster::Endpoint() const {
    return impl->endpoint;
}

}  // namespace Services
