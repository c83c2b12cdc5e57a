#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "services/http/HttpEndpoint.h"
#include "services/http/IHttpPoster.h"

namespace Services {

struct HttpPosterOptions {
    std::string name = "http";  // how the log names this poster
    size_t capacity = 64;       // posts waiting at most; beyond it the oldest are dropped
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds requestTimeout{10000};
    std::chrono::milliseconds firstRetryDelay{1000};  // doubled after each transient refusal
    std::chrono::milliseconds maxRetryDelay{60000};
    int maxAttempts = 8;
    std::string caBundle;  // a file of trusted certificates; empty: the system's
};

// What Stop did with the posts it found.
struct HttpStopReport {
    uint64_t delivered = 0;  // while stopping
    uint64_t dropped = 0;    // while stopping, for any reason
};

// Posts over libcurl on a worker thread of its own. Post() only queues and wakes the worker, so the
// caller never waits for the network. Posts go out one at a time, in order. A post the server
// refuses for a transient reason (no connection, 408, 429, 5xx other than 501, a connection closed
// without an answer) is sent again after a delay that doubles up to a limit, for a bounded number
// of attempts. A timeout is not repeated, since the server may have recorded the post before it
// got slow. Certificates are always verified; plain http is only ever used for a loopback
// endpoint. Headers and bodies are never logged; each kind of problem is logged once.
class CurlHttpPoster final : public IHttpPoster {
public:
    CurlHttpPoster(HttpEndpoint endpoint, HttpPosterOptions options = {});
    ~CurlHttpPoster() override;  // stops without waiting: what is still queued is dropped and logged
    CurlHttpPoster(const CurlHttpPoster&) = delete;
    CurlHttpPoster& operator=(const CurlHttpPoster&) = delete;

    bool Post(HttpPost post) override;
    HttpPosterStats Stats() const override;

    // Takes no more posts and gives what is queued at most `maxWait` to be delivered: each is sent
    // once more at once, without waiting out retry delays; whatever is left then is dropped, a
    // transfer in progress included. Logs what was dropped. Later calls return the first report.
    HttpStopReport Stop(std::chrono::milliseconds maxWait);

    const HttpEndpoint& Endpoint() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace Services
