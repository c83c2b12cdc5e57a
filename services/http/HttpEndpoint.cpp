/*
 * Turns the text of a service address into a checked endpoint, or a reason for refusing it.
 * libcurl's own URL parser splits the text, so the checks see the same parts that libcurl would.
 * The parts are then tested in turn, the first failure ending the work, and the base URL is
 * rebuilt from the accepted parts rather than copied from the input.
 */
#include "services/http/HttpEndpoint.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "services/http/CurlLibrary.h"

namespace Services {

namespace {
struct UrlDeleter {
    const CurlLibrary* curl;
    void operator()(CURLU* u) const { curl->url_cleanup(u); }
};

// Gives one component of the parsed URL, or nullopt when libcurl reports none. The text libcurl
// returns is its own allocation, so it is copied and then released with libcurl's matching free
// function.
std::optional<std::string> Part(const CurlLibrary& curl, CURLU* url, CURLUPart part) {
    char* value = nullptr;
    if (curl.url_get(url, part, &value, 0) != CURLUE_OK || !value) return std::nullopt;
    std::string out(value);
    curl.release(value);
    return out;
}

std::string Lower(std::string s) {
    // Taking each character as unsigned char matters: tolower is undefined for negative values
    // other than EOF, which bytes above 127 become where char is signed.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::optional<HttpEndpoint> Fail(std::string* error, const char* why) {
    if (error) *error = why;
    return std::nullopt;
}
}  // namespace

bool HttpEndpoint::IsLoopbackHost(const std::string& rawHost) {
    const std::string host = Lower(rawHost);
    if (host == "localhost" || host == "[::1]" || host == "::1") return true;
    // 127.0.0.0/8, written as four decimal parts.
    if (host.rfind("127.", 0) != 0) return false;
    int parts = 0;
    size_t i = 0;
    while (i <= host.size()) {
        size_t end = host.find('.', i);
        if (end == std::string::npos) end = host.size();
        const std::string piece = host.substr(i, end - i);
        // The order of these tests protects stoi: it runs only on one to three digits, so it can
        // neither throw nor overflow.
        if (piece.empty() || piece.size() > 3 ||
            !std::all_of(piece.begin(), piece.end(), [](unsigned char c) { return std::isdigit(c); }) ||
            std::stoi(piece) > 255)
            return false;
        ++parts;
        i = end + 1;
    }
    return parts == 4;
}

std::optional<HttpEndpoint> HttpEndpoint::Parse(const std::string& text, std::string* error) {
    std::string unavailable;
    const CurlLibrary* curl = Curl(&unavailable);
    if (!curl) {
        if (error) *error = unavailable;
        return std::nullopt;
    }
    std::unique_ptr<CURLU, UrlDeleter> url(curl->url(), UrlDeleter{curl});
    if (!url) return Fail(error, "out of memory");
    // With no flags set, libcurl does not guess a missing scheme, so "example.org/path" is refused
    // here.
    if (text.empty() || curl->url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return Fail(error, "not a URL (expected https://host[:port][/path])");

    HttpEndpoint e;
    e.scheme = Lower(Part(*curl, url.get(), CURLUPART_SCHEME).value_or(""));
    e.host = Lower(Part(*curl, url.get(), CURLUPART_HOST).value_or(""));
    if (e.host.empty()) return Fail(error, "the URL names no host");
    if (Part(*curl, url.get(), CURLUPART_USER) || Part(*curl, url.get(), CURLUPART_PASSWORD))
        return Fail(error, "the URL must not carry a user name or password");
    if (Part(*curl, url.get(), CURLUPART_QUERY) || Part(*curl, url.get(), CURLUPART_FRAGMENT))
        return Fail(error, "the URL must not carry a query or fragment");
    e.loopback = IsLoopbackHost(e.host);
    if (e.scheme != "https" && !(e.scheme == "http" && e.loopback))
        return Fail(error, "only https is allowed (plain http only to this machine's loopback address)");

    std::string base = e.scheme + "://" + e.host;
    if (auto port = Part(*curl, url.get(), CURLUPART_PORT)) base += ":" + *port;
    std::string path = Part(*curl, url.get(), CURLUPART_PATH).value_or("");
    while (!path.empty() && path.back() == '/') path.pop_back();
    e.baseUrl = base + path;
    return e;
}

}  // namespace Services
