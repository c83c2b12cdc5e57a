// What the studio client costs the frame that reports: an event recorded, the batch built and
// handed to the transport. The service is down (a refused port), so the worker is busy retrying and
// dropping while the frame goes on; none of it may reach the frame's side.

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/storage/DataFolder.h"
#include "engine/storage/Log.h"
#include "game/analytics/VantorInGameEventManager.h"
#include "services/http/CurlHttpPoster.h"

namespace {

int RefusedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

void BM_StudioEventAndBatchWithTheServiceDown(benchmark::State& state) {
    Engine::Log::SetSink([](Engine::LogLevel, std::string_view) {});
    const auto data =
        std::filesystem::temp_directory_path() / ("vantor-studio-bench-" + std::to_string(::getpid()));
    Engine::DataFolder::SetOverride(data);
    auto endpoint = Services::HttpEndpoint::Parse("http://127.0.0.1:" + std::to_string(RefusedPort()));
    Services::HttpPosterOptions options;
    options.firstRetryDelay = std::chrono::milliseconds(1);
    options.maxRetryDelay = std::chrono::milliseconds(1);
    auto poster = std::make_shared<Services::CurlHttpPoster>(*endpoint, options);
    Game::VantorInGameEventManager::Reset();
    Game::VantorInGameEventManager::Configure("bench", "key", poster);
    for (auto _ : state) {
        Game::VantorInGameEventManager::EventHappened("level_started", "value", "description");
        benchmark::DoNotOptimize(Game::VantorInGameEventManager::LoopQueues());
    }
    const auto stats = poster->Stats();
    state.counters["accepted"] = static_cast<double>(stats.accepted);
    state.counters["dropped"] = static_cast<double>(stats.Dropped());
    Game::VantorInGameEventManager::Reset();
    poster->Stop(std::chrono::milliseconds(0));
    Engine::Log::ResetSink();
    Engine::DataFolder::ClearOverride();
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
}
BENCHMARK(BM_StudioEventAndBatchWithTheServiceDown);

}  // namespace
