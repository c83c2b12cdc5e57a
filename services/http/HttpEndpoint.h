#pragma once

#include <optional>
#include <string>

namespace Services {

// A service's base URL, checked before anything is sent to it: https, or plain http only to this
// machine (loopback, for tests and local tools). A URL carrying a user name or password, a query
// or a fragment is refused: credentials travel in headers, never in addresses that end up in logs.
struct HttpEndpoint {
    std::string baseUrl;  // without a trailing slash; paths are appended
    std::string scheme;   // "https" or "http"
    std::string host;     // as written in the URL ("127.0.0.1", "[::1]", "events.example.org")
    bool loopback = false;

    // The endpoint, or nullopt with the reason in `error` (the reason never repeats the URL).
    static std::optional<HttpEndpoint> Parse(const std::string& url, std::string* error = nullptr);
    static bool IsLoopbackHost(const std::string& host);
    // Scheme and host only, safe to write to a log.
    std::string Describe() const { return scheme + "://" + host; }
};

}  // namespace Services
