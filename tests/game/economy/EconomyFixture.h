#pragma once
// A small world for the economy: money, the owner of the progress record (saving to a real file
// in a private data folder), a recorder of what purchases show and report, and remote values.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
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
#include "game/economy/IUpgradeFeedback.h"
#include "game/economy/ScoreManager.h"
#include "game/economy/UpgradeValues.h"
#include "game/remote/PublisherExtension.h"
#include "services/publisher/RemoteConfig.h"

namespace EconomyTests {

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

class FeedbackLog : public Engine::Component, public Game::IUpgradeFeedback {
public:
    std::vector<std::string> lines;
    void PlayPurchaseEffect() override { lines.push_back("fx"); }
    void PlayLevelUpParticle() override { lines.push_back("particle"); }
    void ReportStartUpgrade(const std::string& eventName, int newLevel, Game::StartTypes type) override {
        lines.push_back(eventName + " " + std::string(Game::StartTypeName(type)) + " " +
                        std::to_string(newLevel));
    }
    void ShowNotice(const std::string& text) override { lines.push_back("notice " + text); }
    int Count(const std::string& line) const {
        int n = 0;
        for (const auto& l : lines) n += l == line;
        return n;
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
};

class EconomyWorld : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        data = std::filesystem::temp_directory_path() /
               ("vantor-economy-" + std::to_string(device()) + "-" + std::to_string(device()));
        std::filesystem::create_directories(data);
        Engine::DataFolder::SetOverride(data);
        VantorCore::Singleton::RemoveAll();
        Services::RemoteConfig::Reset();
        Game::PublisherExtension::ClearCaches();
        Game::UpgradeValues::Reset();
        Engine::Time::Reset();
        world = std::make_unique<Engine::World>();
        Engine::GameObject* managers = world->CreateObject("Managers");
        score = managers->AddComponent<Game::ScoreManager>();
        host = managers->AddComponent<SaveHost>();
        host->score = score;
        feedback = managers->AddComponent<FeedbackLog>();
    }
    void TearDown() override {
        world.reset();
        VantorCore::Singleton::RemoveAll();
        Services::RemoteConfig::Reset();
        Game::PublisherExtension::ClearCaches();
        Game::UpgradeValues::Reset();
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
    Game::ScoreManager* score = nullptr;
    SaveHost* host = nullptr;
    FeedbackLog* feedback = nullptr;
};

}  // namespace EconomyTests
