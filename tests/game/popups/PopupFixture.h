#pragma once
// A small world for popups: money, the owner of the progress record (a real save in a private data
// folder), remote values, the shipped popup layer with its templates, and adverts held until the
// test says how they end.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/Time.h"
#include "engine/ui/Selectable.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/LocalDiskSaveManager.h"
#include "game/core/Singleton.h"
#include "game/economy/IAdReward.h"
#include "game/economy/IProgressSaveHost.h"
#include "game/economy/ScoreManager.h"
#include "game/economy/UpgradeValues.h"
#include "game/popups/PopupManager.h"
#include "game/popups/PopupPrefabs.h"
#include "game/remote/PublisherExtension.h"
#include "services/publisher/RemoteConfig.h"

namespace PopupTests {

class SaveHost : public Engine::Component, public Game::IProgressSaveHost {
public:
    std::shared_ptr<Game::ActiveSaveData> record = std::make_shared<Game::ActiveSaveData>();
    Game::ScoreManager* score = nullptr;
    std::shared_ptr<Game::ActiveSaveData> SharedProgress() const override { return record; }
    void CopyScoreIntoProgress() override {
        if (score) record->score = score->GameScore();
    }
    bool WriteProgress() override { return VantorCore::LocalDiskSaveManager().Save(*record); }
};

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

class PopupWorld : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device device;
        data = std::filesystem::temp_directory_path() /
               ("vantor-popups-" + std::to_string(device()) + "-" + std::to_string(device()));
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
        Game::PopupPrefabs::Register(nullptr);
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
    // The shipped popup layer; answers its manager.
    Game::PopupManager* Popups() {
        Engine::GameObject* canvas = Engine::Instantiate(Game::PopupPrefabs::PopupCanvas);
        Frames(1);
        return canvas ? canvas->GetComponent<Game::PopupManager>() : nullptr;
    }
    HeldAdverts* Adverts() { return world->CreateObject("Adverts")->AddComponent<HeldAdverts>(); }
    void Frames(int n) { world->RunFrames(n, 1.0f / 60.0f); }
    static void Click(Engine::Ui::Button* b) {
        ASSERT_NE(b, nullptr);
        b->onClick.Invoke();
    }
    static bool Shown(const Engine::Component* c) { return c && c->GetGameObject().ActiveInHierarchy(); }

    std::filesystem::path data;
    std::unique_ptr<Engine::World> world;
    Game::ScoreManager* score = nullptr;
    SaveHost* host = nullptr;
};

}  // namespace PopupTests
