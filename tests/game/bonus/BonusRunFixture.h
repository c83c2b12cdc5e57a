/*
 * Builds and drives a playable scene for each bonus test, and clears the process-wide state around
 * it. SetUp makes the world and registers the prefabs; remote values, upgrades, the save and the
 * levels must then be in place before StartGame, which builds the scene from them and fills the
 * pointers the tests read. After that TouchToStart, Frames and RunUntil move the game on, since
 * nothing advances between calls. Tests that loop over cases call TearDown and SetUp themselves to
 * get a fresh scene for each case.
 */
#pragma once
// A real game scene for the bonus section: a private data folder and save, remote values, the game
// manager with its level manager, money and the shell's real game canvas, and levels written as
// data and built by the content prefabs (so every level has its bonus section). Frames run at 1/60.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/SyntheticInput.h"
#include "engine/storage/DataFolder.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"
#include "game/bonus/BonusManager.h"
#include "game/bonus/BonusWallBase.h"
#include "game/content/ContentPrefabs.h"
#include "game/content/LevelLoader.h"
#include "game/core/GameManager.h"
#include "game/core/GameStateHandler.h"
#include "game/core/LocalDiskSaveManager.h"
#include "game/core/Singleton.h"
#include "game/core/VantorObjectHelper.h"
#include "game/core/bindings/GameManagerEventBinders.h"
#include "game/economy/ScoreManager.h"
#include "game/economy/UpgradeValues.h"
#include "game/level/Level.h"
#include "game/level/SpeedBoostController.h"
#include "game/player/PlayerManager.h"
#include "game/presentation/ShellPrefabs.h"
#include "game/presentation/UIManager.h"
#include "game/remote/PublisherExtension.h"
#include "services/publisher/RemoteConfig.h"

namespace BonusTests {

// The world owns the scene and the raw pointers only borrow from it. input and synth are set by
// SetUp, the others by StartGame, and all of them dangle once TearDown has reset the world.
class BonusRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Two random draws name the folder, so test processes running side by side do not share a
        // save.
        std::random_device device;
        dataFolder = std::filesystem::temp_directory_path() /
                     ("vantor-bonus-" + std::to_string(device()) + "-" + std::to_string(device()));
        std::filesystem::create_directories(dataFolder);
        Engine::DataFolder::SetOverride(dataFolder);
        // Singletons, helper registrations, remote values and upgrades outlive a world, so they
        // are cleared before the new one is created.
        VantorCore::Singleton::RemoveAll();
        VantorCore::VantorObjectHelper::ClearAll();
        Services::RemoteConfig::Reset();
        Game::PublisherExtension::ClearCaches();
        Game::UpgradeValues::Reset();
        // The income upgrade at its first level, as the start upgrades post it.
        Game::UpgradeValues::ChangeCurrentIncomeValue(1.0f);
        Game::SpeedBoostController::ResetBoosterCount();
        Engine::Time::Reset();
        world = std::make_unique<Engine::World>();
        input = &world->System<Engine::InputSystem>();
        synth = &world->AddSystem<Engine::SyntheticInput>(*input);
        Game::ShellPrefabs::Register();
        Game::RegisterGameManagerEventBinders();
    }
    void TearDown() override {
        // The world goes first, while the singletons and the data folder override are still there
        // for whatever its objects do as they are destroyed.
        world.reset();
        VantorCore::Singleton::RemoveAll();
        VantorCore::Singleton::RegisterImplementations<VantorCore::IGameManagerEventBinder>({});
        VantorCore::VantorObjectHelper::ClearAll();
        Services::RemoteConfig::Reset();
        Game::PublisherExtension::ClearCaches();
        Game::UpgradeValues::Reset();
        Engine::DataFolder::ClearOverride();
        // With an error code remove_all reports a failure instead of throwing, so a folder that
        // cannot be deleted does not fail the test.
        std::error_code ec;
        std::filesystem::remove_all(dataFolder, ec);
    }

    // KEY=VALUE remote values, in force from the next read.
    void Remote(const std::vector<std::string>& overrides) {
        // The caches are cleared after the new values are set; otherwise a value read earlier
        // could still be answered from the cache.
        Services::RemoteConfig::Configure(std::nullopt, overrides);
        Game::PublisherExtension::ClearCaches();
    }
    void UseDefaultVariant() { Remote({"v1_bonus_type_switch=true"}); }

    // A straight level of `length` metres, registered as "Level/<id>".
    std::string Level(const std::string& id, double length = 40, const std::string& objects = "") {
        // objects is pasted in as raw JSON, so it must be the comma-separated elements of an array
        // without the brackets. The road runs from z = 0 to z = length.
        const std::string text = R"({"name": ")" + id + R"(", "playerLevel": {"min": 1, "max": 100},
            "road": {"width": 8, "points": [[0,0,0],[0,0,)" + std::to_string(length) + R"(]]}, "objects": [)" +
                                 objects + "]}";
        Game::LevelErrors errors;
        auto level = Game::ParseLevel(text, id + ".json", id, errors);
        EXPECT_TRUE(level) << (errors.empty() ? "" : errors.front().ToString());
        Game::LevelSet set;
        set.levels.push_back(*level);
        Game::RegisterLevelPrefabs(set);
        return level->prefabName;
    }

    // The save the game will start from (written before the game manager loads it).
    void WriteSave(const Game::ActiveSaveData& save) {
        // The copy is stamped with the running version, so a test fills in only the fields it is
        // about.
        Game::ActiveSaveData s = save;
        s.gameVersion = Engine::Application::Version();
        ASSERT_TRUE(VantorCore::LocalDiskSaveManager().Save(s));
    }
    Game::ActiveSaveData ReadSave() {
        // Reads the file again instead of asking the game manager, so a test can tell what was
        // saved from what is only in memory.
        auto loaded = VantorCore::LocalDiskSaveManager().Load<Game::ActiveSaveData>();
        EXPECT_TRUE(loaded);
        return loaded ? *loaded : Game::ActiveSaveData{};
    }

    // The game scene with these levels in order; runs until the first level's section is built.
    void StartGame(const std::vector<std::string>& levelPrefabs) {
        // The state handler, levels, score and canvas exist before the game manager is added, and
        // the level lists are filled by then too. levelPrefabs must not be empty, because its last
        // entry also serves as the random level list.
        Engine::GameObject* managers = world->CreateObject("Managers");
        state = managers->AddComponent<VantorCore::GameStateHandler>();
        levels = managers->AddComponent<Game::LevelManager>();
        levels->SetLevelList(levelPrefabs);
        levels->SetRandomLevelList({levelPrefabs.back()});
        score = managers->AddComponent<Game::ScoreManager>();
        Engine::GameObject* canvas = Engine::Instantiate(Game::ShellPrefabs::GameCanvas);
        ui = canvas ? canvas->GetComponent<Game::UIManager>() : nullptr;
        gm = world->CreateObject("GameManager")->AddComponent<Game::GameManager>();
        Frames(3);
        // Looked up only after the frames have run. Either can be null, so the tests assert them
        // before use.
        player = Game::PlayerManager::Instance();
        manager = world->Find<Game::BonusManager>();
    }
    void Frames(int n) { world->RunFrames(n, 1.0f / 60.0f); }
    // The fraction of a frame is dropped: 2.5 s is 150 frames, and anything under 1/60 s is none.
    void Seconds(float s) { Frames(static_cast<int>(s * 60)); }
    void TouchToStart() {
        // The press is held over two frames and the release gets one of its own, so the game sees
        // both.
        synth->Press(Engine::Vec2(360, 640));
        Frames(2);
        synth->Release(Engine::Vec2(360, 640));
        Frames(1);
    }
    // Runs frames until `done` holds or `seconds` have passed; answers whether it held.
    template <class F>
    bool RunUntil(F done, float seconds) {
        // The condition is checked before each frame and once more after the last, so one that
        // already holds costs no frame and one met by the final frame still counts.
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    void Tap(Engine::Ui::Button* button) {
        ASSERT_NE(button, nullptr);
        const auto* rect = button->GetComponent<Engine::Ui::RectTransform>();
        // The tap aims at the centre of the screen rectangle, which means nothing before layout.
        // No frame is run here; the caller does that.
        ASSERT_TRUE(rect && rect->LaidOut());
        auto& system = world->System<Engine::Ui::UiSystem>();
        system.PointerDown(0, rect->ScreenRect().Center());
        system.PointerUp(0, rect->ScreenRect().Center());
    }
    std::vector<int> WallNumbers() const {
        std::vector<int> numbers;
        // References whose wall is gone are skipped, so the result can be shorter than
        // bonusWallList.
        for (const auto& ref : manager->bonusWallList)
            if (Game::BonusWallBase* w = ref.Get()) numbers.push_back(w->WallNumber);
        return numbers;
    }
    Game::Level* CurrentLevel() const {
        // Null before StartGame, while no level is loaded, or when the loaded one is not a
        // Game::Level.
        return levels && levels->CurrentLevel() ? dynamic_cast<Game::Level*>(levels->CurrentLevel()) : nullptr;
    }
    std::string Loaded() const {
        return levels && levels->CurrentLevel() ? levels->CurrentLevel()->GetGameObject().Name() : "<none>";
    }

    std::filesystem::path dataFolder;
    std::unique_ptr<Engine::World> world;
    Engine::InputSystem* input = nullptr;
    Engine::SyntheticInput* synth = nullptr;
    VantorCore::GameStateHandler* state = nullptr;
    Game::LevelManager* levels = nullptr;
    Game::ScoreManager* score = nullptr;
    Game::UIManager* ui = nullptr;
    Game::GameManager* gm = nullptr;
    Game::PlayerManager* player = nullptr;
    Game::BonusManager* manager = nullptr;
};

}  // namespace BonusTests
