/*
 * Gives advert tests a world with its own data folder and clears the process-wide state on both
 * sides of each case. A test sets its remote values, then calls MakeAds, which puts an ads manager
 * on a simulated SDK and runs it until the adverts are loaded. From there it moves time with
 * Frames or Seconds and reads the outcome from the SDK, from the receivers it passed in and from
 * the event log. Remote values that decide how the manager starts must be set before MakeAds.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/Time.h"
#include "game/ads/AdsManager.h"
#include "game/analytics/PublisherEvents.h"
#include "game/core/Singleton.h"
#include "game/remote/PublisherExtension.h"
#include "services/ads/SimulatedAdvertisingService.h"
#include "services/analytics/IPublisherAnalytics.h"
#include "services/publisher/RemoteConfig.h"

namespace AdsTest {

// The publisher's custom events as names, so a case can say which were sent.
class EventLog final : public Services::IPublisherAnalytics {
public:
    void LevelStarted(int, const Services::ParamBag*) override {}
    void LevelCompleted(int, const Services::ParamBag*) override {}
    void LevelFailed(int, const Services::ParamBag*) override {}
    void CustomEvent(const std::string& name, int, const Services::ParamBag*) override {
        names.push_back(name);
    }
    int Count(const std::string& name) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& s : names) n += s == name;
        return n;
    }
    std::vector<std::string> names;
};

// A receiver that counts what it hears.
class CountingReward final : public Game::IAdReward {
public:
    void OnReward() override { ++rewards; }
    void OnRewardFailed() override { ++fails; }
    void OnRewardSkipped() override { ++skips; }
    std::string GetRewardName() const override { return "RW_Test"; }
    float GetRewardAmount() const override { return 0; }
    int rewards = 0, fails = 0, skips = 0;
};

class AdsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("vantor-game-ads-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The name comes from the seed and the test's name, so it can repeat between runs;
        // whatever an earlier run left there is removed first.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Engine::DataFolder::SetOverride(folder);
        VantorCore::Singleton::RemoveAll();
        Services::RemoteConfig::Reset();
        Game::PublisherExtension::ClearCaches();
        Game::PublisherEvents::ResetWiring();
        // Set after ResetWiring, which would undo it. Only a pointer to the fixture's own log is
        // handed over, so TearDown resets the wiring again before the log is destroyed.
        Game::PublisherEvents::SetPublisher(&events);
        Engine::Time::Reset();
        world = std::make_unique<Engine::World>();
    }
    void TearDown() override {
        // The world goes first, so its components end while the singletons, the event wiring and
        // the data folder they may use are still in place.
        world.reset();
        Engine::Time::Reset();
        Game::PublisherEvents::ResetWiring();
        VantorCore::Singleton::RemoveAll();
        Services::RemoteConfig::Reset();
        Game::PublisherExtension::ClearCaches();
        Engine::DataFolder::ClearOverride();
        std::filesystem::remove_all(folder);
    }
    void SetRemote(const std::vector<std::string>& overrides) {
        Services::RemoteConfig::Configure(std::nullopt, overrides);
        // Values already cached by the getters would otherwise hide the new overrides.
        Game::PublisherExtension::ClearCaches();
    }
    static Services::AdScript Script(double fill = 1.0, double fail = 0.0) {
        Services::AdScript s;
        s.fill = fill;
        s.fail = fail;
        s.initSeconds = 0;
        s.loadSeconds = 0.1;
        s.interstitialSeconds = 1.0;
        s.rewardedSeconds = 2.0;
        return s;
    }
    // An ads manager on the simulated SDK, initialised and with both adverts loaded.
    Game::AdsManager* MakeAds(Services::AdScript script = Script()) {
        sdk = std::make_shared<Services::SimulatedAdvertisingService>(script);
        auto* go = world->CreateObject("AdsManager");
        auto* ads = go->AddComponent<Game::AdsManager>();
        ads->service = sdk;
        ads->appkey = "7c0e91fa2";
        // Half a second of frames, against no delay for initialising and 0.1 s for loading in the
        // default script.
        Frames(30);
        // Taken from the singleton and not from the component just added, so it is null when the
        // manager refused to stay, as with mt_destroy_ads; callers can assert on it.
        return Game::AdsManager::Instance();
    }
    void Frames(int n) { world->RunFrames(n, 1.0f / 60.0f); }
    // The added half rounds to the nearest frame. 2.1 s times 60 comes out just under 126 in float
    // and would be cut to 125 without it.
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    std::filesystem::path folder;
    std::unique_ptr<Engine::World> world;
    std::shared_ptr<Services::SimulatedAdvertisingService> sdk;
    EventLog events;
};

}  // namespace AdsTest
