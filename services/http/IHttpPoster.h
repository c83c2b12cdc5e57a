#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Services {

struct HttpHeader {
    std::string name;
    std::string value;
};

// One POST: a path under the poster's base URL, its headers and its body.
struct HttpPost {
    std::string path;
    std::vector<HttpHeader> headers;
    std::string body;
};

// What became of the posts so far. Every accepted post ends in exactly one of delivered and the
// dropped counts, or is still queued (or on the wire).
struct HttpPosterStats {
    uint64_t accepted = 0;
    uint64_t delivered = 0;        // answered with a 2xx status
    uint64_t retries = 0;          // sends repeated after a transient refusal
    uint64_t droppedOverflow = 0;  // pushed out of a full queue, oldest first
    uint64_t droppedRefused =
        0;  // refused for good: a client error, an answer that is not HTTP, a bad certificate
    uint64_t droppedTimedOut = 0;  // no answer in time; not repeated, the service may have recorded it
    uint64_t droppedGaveUp = 0;    // still refused transiently after the last attempt
    uint64_t droppedAtStop = 0;    // not delivered when the poster stopped
    uint64_t rejectedStopped = 0;  // offered after the poster stopped
    size_t queued = 0;             // waiting, including one on the wire

    uint64_t Dropped() const {
        return droppedOverflow + droppedRefused + droppedTimedOut + droppedGaveUp + droppedAtStop;
    }
};

// Sends posts in the background. Post never waits for the network, so a frame can call it.
class IHttpPoster {
public:
    virtual ~IHttpPoster() = default;
    // False when the post was not taken (the poster has stopped); the post is then counted.
    virtual bool Post(HttpPost post) = 0;
    virtual HttpPosterStats Stats() const = 0;
};

}  // namespace Services
