/*
 * Sets up and clears away everything a cosmetic test touches outside its own objects: the data
 * folder, the singletons, the remote configuration, the caches and the log sink. SetUp builds that
 * state, StartManager then parses the catalogue if none is handed in and initialises a manager on
 * top of it, and TearDown undoes it. A save has to be written or a remote value set before
 * StartManager if the manager is to find it while initialising. The path helpers work on the same
 * folder that the engine is pointed at, so a test can read back what the manager wrote.
 */
#pragma once

// A cosmetic manager in a world of its own, over a small catalogue, a temporary data folder and a
// remote configuration holding only what the test gives it; warnings and debug lines are captured.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Log.h"
#include "game/core/GameStateHandler.h"
#include "game/core/Singleton.h"
#include "game/cosmetic/CosmeticCatalogue.h"
#include "game/cosmetic/CosmeticManager.h"
#include "game/remote/PublisherExtension.h"
#include "services/publisher/OverrideRemoteSource.h"
#include "services/publisher/RemoteConfig.h"

namespace CosmeticTestSupport {

// Classic and None are the defaults; Stripes (level 2), Hat (level 3) and Spots (level 5) are the
// reward track; Robot is sold; Ghost is not allowed.
inline const char* SmallCatalogue = R"({
  "defaultCostume": "Classic", "defaultAccessory": "None",
  "costumes": [
    {"name": "Classic", "flags": ["allowed", "purchased", "available", "showed", "unlocked"]},
    {"name": "Stripes", "flags": ["allowed", "available", "showed"], "endGameReward": true, "endGameRewardOrder": 2,
     "look": {"parts": [{"shape": "torus", "colour": "#2f7bff", "scale": 2.06}],
              "rings": [{"shape": "torus", "colour": "#ffcc00", "scale": 2.5},
                        {"shape": "torus", "colour": "#ffcc00", "scale": 2.9},
                        {"shape": "torus", "colour": "#ffcc00", "scale": 3.3}],
              "trail": [{"shape": "sphere", "colour": "#ff000080", "at": [0, 0, -1.5], "scale": 0.5, "transparent": true}],
              "collectable": [{"shape": "sphere", "colour": "#000000", "scale": 0.2}]},
     "collectParticle": "PinkCollectable"},
    {"name": "Robot", "flags": ["allowed", "available", "priced"], "cost": 300,
     "look": {"parts": [{"shape": "box", "colour": "#9aa3b0", "scale": 2.0}]}},
    {"name": "Spots", "flags": ["allowed", "available", "showed"], "endGameReward": true, "endGameRewardOrder": 5,
     "look": {"parts": [{"shape": "sphere", "colour": "#e8322b", "scale": 2.04}]}},
    {"name": "Ghost", "flags": ["available"], "cost": 50}
  ],
  "accessories": [
    {"name": "None", "isCreated": false, "flags": ["allowed", "purchased", "available", "showed", "unlocked"]},
    {"name": "Hat", "flags": ["allowed", "available", "showed"], "endGameReward": true, "endGameRewardOrder": 3,
     "look": {"parts": [{"shape": "cone", "colour": "#ff4fa3", "at": [0, 1.4, 0]}]}},
    {"name": "Cap", "flags": ["allowed", "available", "priced"], "cost": 120,
     "look": {"parts": [{"shape": "sphere", "colour": "#2f7bff", "at": [0, 0.8, 0]}]}}
  ]
})";

// What the cosmetic manager keeps of the game manager: only that there is one.
class StandInGameManager : public Engine::Component {};

// The raw pointers refer to components living in `world` and own nothing. `owner` and `manager`
// stay null until StartManager runs, and a second call points them at the newer pair without
// destroying the older one.
class CosmeticFixture : public ::testing::Test {
protected:
    // Much of the state here is static and would carry over from one test to the next, so it is
    // cleared before the GameStateHandler is created as well as in TearDown.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        // Parameterised tests have a slash in their names, which would turn the single folder name
        // into nested directories.
        for (char& c : name)
            if (c == '/') c = '-';
        data = std::filesystem::temp_directory_path() / ("vantor-cosmetic-" + name);
        // A run that was killed leaves its folder behind, and an old save in it would be loaded as
        // if this test had written it.
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        Engine::DataFolder::SetOverride(data);
        VantorCore::Singleton::RemoveAll();
        Game::PublisherExtension::ClearCaches();
        Remote({});
        Engine::Log::SetDebugEnabled(true);
        // `warnings` takes Warning and anything ranked above it, while `debugLines` takes Debug
        // alone; levels in between are dropped. The sink holds `this`, so it must not outlive the
        // fixture.
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view m) {
            if (level >= Engine::LogLevel::Warning) warnings.emplace_back(m);
            if (level == Engine::LogLevel::Debug) debugLines.emplace_back(m);
        });
        states = world.CreateObject("GameState")->AddComponent<VantorCore::GameStateHandler>();
    }
    // The sink goes first, because it writes into vectors that die with the fixture, whereas
    // `world` is destroyed only after TearDown and may still log.
    void TearDown() override {
        Engine::Log::ResetSink();
        Engine::Log::SetDebugEnabled(false);
        Services::RemoteConfig::Reset();
        Game::PublisherExtension::ClearCaches();
        VantorCore::Singleton::RemoveAll();
        // With an error code remove_all reports failure instead of throwing, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(data, ignored);
    }

    // Replaces the whole configuration rather than adding to it: a second call drops the overrides
    // of the first, and an empty list leaves a source without overrides.
    void Remote(const std::vector<std::string>& overrides) {
        Services::RemoteConfig::Reset();
        Services::RemoteConfig::Store().AddSource(std::make_unique<Services::OverrideRemoteSource>(overrides),
                                                  Services::RemoteSourceRank::CommandLine);
    }

    // Parse errors are recorded as a test failure showing the first message, but the test goes on
    // with whatever resources were parsed.
    std::shared_ptr<Game::CosmeticResources> Catalogue(const std::string& json = SmallCatalogue) {
        auto parsed = Game::CosmeticCatalogue::Parse(json, "test.json");
        EXPECT_TRUE(parsed.errors.empty()) << (parsed.errors.empty() ? "" : parsed.errors.front().Message());
        return parsed.resources;
    }

    std::filesystem::path SavePath() const { return data / "CosmeticSaveFile.vantor"; }
    void WriteSave(const std::string& text) { std::ofstream(SavePath(), std::ios::binary) << text; }
    // Gives an empty string when there is no save file, so a test that must tell a missing file
    // from an empty one has to look at SavePath itself.
    std::string ReadSave() const {
        std::ifstream in(SavePath(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // A manager initialised as the start-up does, with `levelNumber` as the game save's.
    Game::CosmeticManager* StartManager(std::shared_ptr<const Game::CosmeticResources> resources = nullptr) {
        if (!resources) resources = Catalogue();
        Engine::GameObject* go = world.CreateObject("Cosmetics");
        owner = go->AddComponent<StandInGameManager>();
        manager = go->AddComponent<Game::CosmeticManager>();
        // The level is handed over as a function that reads the member when called, so a test may
        // change `levelNumber` after the manager has started.
        manager->Initialize(
            owner, [this] { return levelNumber; }, resources);
        return manager;
    }

    // Needs StartManager first, since it goes through `manager`.
    std::vector<std::string> SavedCostumes() const { return manager->SaveData().CostumeList; }

    Engine::World world;
    VantorCore::GameStateHandler* states = nullptr;
    Engine::Component* owner = nullptr;
    Game::CosmeticManager* manager = nullptr;
    int32_t levelNumber = 0;
    std::filesystem::path data;
    std::vector<std::string> warnings;
    std::vector<std::string> debugLines;
};

}  // namespace CosmeticTestSupport
