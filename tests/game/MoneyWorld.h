#pragma once
// The ground the economy's and the popups' tests stand on: money, the owner of the progress record
// (saving with the game's own save manager to a real file in a private data folder), adverts held
// until the test says how they end, and remote values, with every process-wide cache reset around
// each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/Time.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/LocalDiskSaveManager.h"
#include "game/core/Singleton.h"
#include "game/economy/IAdReward.h"
#include "game/economy/IProgressSaveHost.h"
#include "game/economy/ScoreManager.h"
#include "game/economy/UpgradeValues.h"
#include "game/remote/PublisherExtension.h"
#include "services/publisher/RemoteConfig.h"

namespace GameTests {

// Keeps the record and writes it with the game's own save manager.
class SaveHost : public Engine::Component, public Game::IProgressSaveHost {
public:
    std::shared_ptr<Game::ActiveSaveData> record = std::make_shared<Game::ActiveSaveData>();
    Game::ScoreManager* score = nullptr;
    int writes = 0;
    std::shared_ptr<Game::ActiveSaveData> SharedProgress() const override { return record; }
    void CopyScoreIntoProgress() override {
        if (score) record->score = score->GameScore();
    }
    bool WriteProgress() override {
        ++writes;
        return VantorCore::LocalDiskSaveManager().Save(*record);
    }
};

// Holds each advert until the test decides how it ends.
class HeldAdverts : public Engine::Component, public Game::IRewardedAds {
public:
    std::vector<std::shared_ptr<Game::IAdReward>> pending;
    void PlayRewardedAd(std::shared_ptr<Game::IAdReward> reward) override {
        pending.push_back(std::move(reward));
    }
    void FinishAll() {
        auto list = std::move(pending);
        for (auto& r : list) r->OnReward();
    }
    void FailAll() {
        auto list = std::move(pending);
        for (auto& r : list) r->OnRewardFailed();
    }
};

// A world with a score manager and a save host on one "Managers" object, in a data folder of its
// own named after `folderPrefix`.
class MoneyWorld : public ::testing::Test {
protected:
    explicit MoneyWorld(std::string folderPrefix) : prefix(std::move(folderPrefix)) {}

    void SetUp() override {
        std::random_device device;
        data = std::filesystem::temp_directory_path() /
               (prefix + std::to_string(device()) + "-" + std::to_string(device()));
        std::filesystem::create_directories(data);
        Engine::DataFolder::SetOverride(data);
        ResetCaches();
        Engine::Time::Reset();
        world = std::make_unique<Engine::World>();
        managers = world->CreateObject("Managers");
        score = managers->AddComponent<Game::ScoreManager>();
        host = managers->AddComponent<SaveHost>();
        host->score = score;
    }
    void TearDown() override {
        world.reset();
        ResetCaches();
        Engine::DataFolder::ClearOverride();
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    void Remote(const std::vector<std::string>& overrides) {
        Services::RemoteConfig::Configure(std::nullopt, overrides);
        Game::PublisherExtension::ClearCaches();
    }
    Game::ActiveSaveData ReadSave() {
        auto loaded = VantorCore::LocalDiskSaveManager().Load<Game::ActiveSaveData>();
        EXPECT_TRUE(loaded);
        return loaded ? *loaded : Game::ActiveSaveData{};
    }
    void Frames(int n) { world->RunFrames(n, 1.0f / 60.0f); }

    std::filesystem::path data;
    std::unique_ptr<Engine::World> world;
    Engine::GameObject* managers = nullptr;
    Game::ScoreManager* score = nullptr;
    SaveHost* host = nullptr;

private:
    static void ResetCaches() {
        VantorCore::Singleton::RemoveAll();
        Services::RemoteConfig::Reset();
        Game::PublisherExtension::ClearCaches();
        Game::UpgradeValues::Reset();
    }
    std::string prefix;
};

}  // namespace GameTests
