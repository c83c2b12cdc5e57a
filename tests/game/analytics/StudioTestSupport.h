#pragma once

// What the studio client tests share: a clock the test moves, a poster that keeps what it is
// given, and a data folder with a fresh preference store.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "game/analytics/PublisherEvents.h"
#include "game/analytics/StudioClock.h"
#include "game/analytics/VantorInGameEventManager.h"
#include "game/remote/PublisherExtension.h"
#include "services/http/IHttpPoster.h"
#include "services/publisher/RemoteConfig.h"

namespace StudioTest {

using namespace std::chrono;

// 2024-03-05T14:07:09.1234567Z on the wall, an arbitrary point on the monotonic clock.
struct FakeClock {
    Game::StudioClock::Monotonic monotonic{hours(100)};
    Game::StudioClock::Wall wall{sys_days{year{2024} / 3 / 5} + hours(14) + minutes(7) + seconds(9) +
                                 duration_cast<system_clock::duration>(nanoseconds(123'456'700))};
    // Time passes: both clocks move.
    void Advance(milliseconds d) {
        monotonic += d;
        wall += d;
    }
    void Install() {
        Game::StudioClock::Use({[this] { return monotonic; }, [this] { return wall; }});
    }
};

inline std::string Stamp(const FakeClock& c, milliseconds offset = milliseconds(0)) {
    return Game::StudioClock::FormatUtc(c.wall + offset);
}

class RecordingPoster final : public Services::IHttpPoster {
public:
    bool Post(Services::HttpPost post) override {
        std::lock_guard lock(mutex);
        posts.push_back(std::move(post));
        return true;
    }
    Services::HttpPosterStats Stats() const override { return {}; }
    std::vector<Services::HttpPost> Posts() const {
        std::lock_guard lock(mutex);
        return posts;
    }

private:
    mutable std::mutex mutex;
    std::vector<Services::HttpPost> posts;
};

// A data folder for the process (the preference store binds to it), emptied for each test, and
// every static of the studio client back to its start.
class StudioFixture {
public:
    void SetUpStudio() {
        dir = std::filesystem::temp_directory_path() / ("vantor-studio-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        Engine::DataFolder::SetOverride(dir);
        Engine::PreferenceStore::Instance().DeleteAll();
        Game::VantorInGameEventManager::Reset();
        Game::PublisherEvents::ResetWiring();
        Game::PublisherExtension::ClearCaches();
        Services::RemoteConfig::Configure(std::nullopt, {});
        Engine::Application::SetVersion("1.4.2");
        clock.Install();
        Engine::Log::SetSink([this](Engine::LogLevel, std::string_view m) {
            std::lock_guard lock(logMutex);
            logged.emplace_back(m);
        });
    }
    void TearDownStudio() {
        Engine::Log::ResetSink();
        Game::StudioClock::Reset();
        Game::VantorInGameEventManager::Reset();
        Game::PublisherEvents::ResetWiring();
        Game::PublisherExtension::ClearCaches();
        Services::RemoteConfig::Configure(std::nullopt, {});
        Engine::Application::ResetVersion();
        Engine::DataFolder::ClearOverride();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    size_t LoggedCount(const std::string& part) {
        std::lock_guard lock(logMutex);
        size_t n = 0;
        for (const auto& l : logged) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> Logged() {
        std::lock_guard lock(logMutex);
        return logged;
    }

    std::filesystem::path dir;
    FakeClock clock;
    std::mutex logMutex;
    std::vector<std::string> logged;
};

}  // namespace StudioTest
