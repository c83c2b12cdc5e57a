/*
 * Gives client tests two live endpoints that run on background threads inside the test process.
 * The first passes each POST through Handle, which records it, parks it while holding is set, then
 * picks a status; the test thread steers and reads that state under one mutex. The second works on
 * raw sockets and bypasses httplib. Both settle their port in the constructor before the thread
 * starts, so Url can be used at once.
 */
#pragma once

// Real HTTP servers on 127.0.0.1 for tests of the clients: one that records what arrives, can
// hold requests unanswered and answers with a scripted status, and one that answers garbage.

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestHttp {

// Waits for a condition another thread makes true. The limit only keeps a broken build from
// hanging; nothing is asserted about how long it took.
inline bool WaitFor(const std::function<bool()>& condition) {
    // The condition is tested before the clock, so one that already holds returns true without a
    // sleep, and one that turns true during the last sleep still counts.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A port nothing listens on (for a while): a server that is down.
inline int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

struct Received {
    std::string path;
    std::string body;
    std::string authorization;
    std::string contentType;
    std::string accept;
    // get_header_value yields a single value, so a client that sent Authorization twice shows only
    // here, as 2.
    size_t authorizationCount = 0;
};

class LoopbackServer {
public:
    explicit LoopbackServer(int wantedPort = 0) {
        // The pattern matches every path, but only for POST; a request with another method never
        // reaches Handle and is not recorded.
        server.Post(R"(/.*)",
                    [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        if (wantedPort == 0) {
            port = server.bind_to_any_port("127.0.0.1");
        } else {
            port = server.bind_to_port("127.0.0.1", wantedPort) ? wantedPort : -1;
        }
        thread = std::thread([this] { server.listen_after_bind(); });
    }
    ~LoopbackServer() {
        // Release comes first: a handler still waiting in Handle would keep the server from
        // finishing, and the join would never return.
        Release();
        server.stop();
        if (thread.joinable()) thread.join();
    }

    int Port() const { return port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }

    // The status of the n-th request (counting from 0); 200 unless set.
    void AnswerWith(std::function<int(size_t)> status) {
        // The function runs inside Handle with the mutex held, so it must not call Count, Requests
        // or another method that locks it.
        std::lock_guard lock(mutex);
        statusFor = std::move(status);
    }
    // Requests from now on wait unanswered until Release.
    void Hold() {
        std::lock_guard lock(mutex);
        holding = true;
    }
    void Release() {
        {
            std::lock_guard lock(mutex);
            holding = false;
        }
        released.notify_all();
    }

    std::vector<Received> Requests() const {
        std::lock_guard lock(mutex);
        return received;
    }
    size_t Count() const {
        std::lock_guard lock(mutex);
        return received.size();
    }
    size_t Answered() const { return answered.load(); }
    size_t Held() const {
        std::lock_guard lock(mutex);
        return held;
    }

private:
    void Handle(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex);
        // Taken before the push, so the first request gets n = 0 and the numbers follow the order
        // of recording.
        const size_t n = received.size();
        received.push_back({req.path, req.body, req.get_header_value("Authorization"),
                            req.get_header_value("Content-Type"), req.get_header_value("Accept"),
                            req.get_header_value_count("Authorization")});
        ++held;
        // The wait gives up the mutex while it sleeps, so Count, Held and further requests go on
        // working meanwhile.
        released.wait(lock, [this] { return !holding; });
        --held;
        res.status = statusFor ? statusFor(n) : 200;
        res.set_content("{}", "application/json");
        ++answered;
    }

    httplib::Server server;
    std::thread thread;
    int port = -1;
    mutable std::mutex mutex;
    std::condition_variable released;
    std::vector<Received> received;
    std::function<int(size_t)> statusFor;
    bool holding = false;
    size_t held = 0;
    std::atomic<size_t> answered{0};
};

// Answers every connection with bytes that are not HTTP, then closes it.
class GarbageServer {
public:
    GarbageServer() {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
        ::listen(fd, 8);
        thread = std::thread([this] {
            for (;;) {
                const int c = ::accept(fd, nullptr, nullptr);
                if (c < 0) return;
                ++connections;
                char buffer[4096];
                std::string request;
                // The headers may arrive in pieces, so bytes are gathered until the blank line
                // shows up or the client stops sending.
                while (request.find("\r\n\r\n") == std::string::npos) {
                    const ssize_t got = ::recv(c, buffer, sizeof buffer, 0);
                    if (got <= 0) break;
                    request.append(buffer, static_cast<size_t>(got));
                }
                // The size minus 1 leaves out the terminating NUL. MSG_NOSIGNAL turns a client
                // that has hung up into a send error instead of a SIGPIPE that would end the test
                // process.
                const char reply[] = "this is not what you asked for\r\n\r\n";
                ::send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
                ::close(c);
            }
        });
    }
    // Shutting the listening socket down makes a blocked accept fail, and that negative result is
    // what ends the loop.
    ~GarbageServer() {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
        if (thread.joinable()) thread.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    int Connections() const { return connections.load(); }

private:
    int fd = -1;
    int port = 0;
    std::thread thread;
    std::atomic<int> connections{0};
};

}  // namespace TestHttp
