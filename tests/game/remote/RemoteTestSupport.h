#pragma once

// Every test starts as a fresh process would: empty caches and a remote configuration holding
// only what the test gives it, with warnings captured rather than printed.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/storage/Log.h"
#include "game/remote/PublisherExtension.h"
#include "services/publisher/OverrideRemoteSource.h"
#include "services/publisher/RemoteConfig.h"

namespace RemoteTestSupport {

class FreshRemote : public ::testing::Test {
protected:
    void SetUp() override {
        Game::PublisherExtension::ClearCaches();
        Services::RemoteConfig::Reset();
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view message) {
            if (level >= Engine::LogLevel::Warning) warnings.emplace_back(message);
        });
    }
    void TearDown() override {
        Engine::Log::ResetSink();
        Services::RemoteConfig::Reset();
        Game::PublisherExtension::ClearCaches();
    }
    // The remote holds exactly these KEY=VALUE pairs: no file, so the developer's own data folder
    // never leaks into a test.
    void Remote(const std::vector<std::string>& overrides) {
        Services::RemoteConfig::Reset();
        Services::RemoteConfig::Store().AddSource(std::make_unique<Services::OverrideRemoteSource>(overrides),
                                                  Services::RemoteSourceRank::CommandLine);
    }

    std::vector<std::string> warnings;
};

}  // namespace RemoteTestSupport
