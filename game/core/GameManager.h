#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/time/Routine.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/BaseGameManager.h"
#include "game/core/GameManagerTransitions.h"
#include "game/core/LevelManager.h"
#include "game/core/LocalDiskSaveManager.h"
#include "game/core/PendingManagers.h"
#include "game/cosmetic/CosmeticManager.h"
#include "game/economy/ScoreManager.h"
#include "game/input/InputManager.h"
#include "game/presentation/UIManager.h"
#include "game/presentation/camera/CameraManager.h"
#include "game/presentation/effects/PoolManager.h"
#include "game/presentation/sound/AudioManager.h"
#include "game/presentation/sound/HapticManager.h"
#include "game/presentation/sound/SettingsManager.h"
#include "game/remote/ResourceContainer.h"

namespace Game {

using GameManagerBase =
    VantorCore::BaseGameManager<Game::LevelManager, Game::UIManager, Game::ActiveSaveData,
                                Pending::UpgradeManager, Game::CameraManager, Game::InputManager,
                                Game::ScoreManager, Game::HapticManager, Game::PoolManager,
                                VantorCore::LocalDiskSaveManager>;

// The root of the game scene: loads and saves progress, advances it on a win, and reloads levels
// behind the screen fade.
class GameManager : public GameManagerBase {
public:
    void Initialize() override;

    // The level was won: advance the level index and number, keep the money, save. Nothing is saved
    // while a specific level is being played.
    void ExecuteWinCaseSaveActions();
    // The level was failed: keep the money and save; the same level is played again.
    void ExecuteFailCaseSaveActions();
    void CalculateLevelIndexForSave();
    void CalculateScoreForSave();
    void CalculateUpgradesForSave() {}
    void CalculateLevelNumberForSave();

    // Both fade the screen and, once it is covered, load the level at the saved index; the next
    // level waits one frame first.
    void LoadNextLevel();
    void LoadRestartLevel();

    bool CheckRandomLevelDivisionValueAndNumber(int32_t& randomDivisionValue, int32_t& levelNumber,
                                                int32_t& passedRandomLevelCount,
                                                bool includeFirstRandomOrder) const;
    void GetLevelListCounts(int32_t& levelListCount, int32_t& randomLevelListCount) const;

    // Tunables read from remote configuration each time.
    int32_t MAXRandomLevel() const;
    bool IsAutoEconomy() const;
    bool UseAutoMinMax() const;
    bool UsePercentRandomScale() const;
    bool UseFlatAddRandomScale() const;
    bool EnableAutoLevelExcludes() const;
    float AutoMin() const;
    float AutoMax() const;

    // Authored settings and references.
    Engine::Curve& RandomMultiplierCurve() { return randomMultiplierCurve; }
    const Engine::Curve& RandomMultiplierCurve() const { return randomMultiplierCurve; }
    void SetRandomMultiplierCurve(Engine::Curve curve) { randomMultiplierCurve = std::move(curve); }
    void SetMaxRandomLevel(int32_t value) { maxRandomLevel = value; }
    bool IsAutomatedRandomScaleCurve() const { return isAutomatedRandomScaleCurve; }
    void SetIsAutomatedRandomScaleCurve(bool value) { isAutomatedRandomScaleCurve = value; }
    const std::shared_ptr<Game::ResourceContainer>& ResourceContainer() const {
        return resourceResourceContainer;
    }
    void SetResourceContainer(std::shared_ptr<Game::ResourceContainer> container) {
        resourceResourceContainer = std::move(container);
    }
    Game::CosmeticManager* CosmeticManager() const { return cosmeticManager.Get(); }
    void SetCosmeticManager(Game::CosmeticManager* manager) { cosmeticManager = manager; }
    Pending::StoreUIManager* StoreUIManager() const { return storeUIManager.Get(); }
    void SetStoreUIManager(Pending::StoreUIManager* manager) { storeUIManager = manager; }
    Pending::RemoteMaterialChanger* MaterialChanger() const { return remoteMaterialChanger.Get(); }
    void SetMaterialChanger(Pending::RemoteMaterialChanger* changer) { remoteMaterialChanger = changer; }

    Game::AudioManager* AudioManager() const { return audioManager.Get(); }
    Game::SettingsManager* SettingsManager() const { return settingsManager.Get(); }
    void SetSettingsManager(Game::SettingsManager* manager) { settingsManager = manager; }

    bool IsInitialized() const { return isInitialized; }
    const std::shared_ptr<GameManagerTransitions>& Transitions() const { return transitions; }

protected:
    void Awake() override;

private:
    bool PlaysSpecificLevel() const;
    bool SaveProgress();
    Engine::Routine LoadNextLevelRoutine();
    Engine::Routine WaitAndLoadRoutine(float seconds);
    // Starts the fade and answers how long until the screen is covered.
    float StartFade();

    bool isInitialized = false;
    bool initializing = false;
    Engine::Curve randomMultiplierCurve = Engine::Curve::Linear(0.0f, 1.0f, 200.0f, 1.0f);
    int32_t maxRandomLevel = 200;
    bool isAutomatedRandomScaleCurve = false;
    std::shared_ptr<Game::ResourceContainer> resourceResourceContainer;
    Engine::Ref<Game::CosmeticManager> cosmeticManager;
    Engine::Ref<Pending::StoreUIManager> storeUIManager;
    Engine::Ref<Pending::RemoteMaterialChanger> remoteMaterialChanger;
    Engine::Ref<Game::AudioManager> audioManager;
    Engine::Ref<Game::SettingsManager> settingsManager;
    std::shared_ptr<GameManagerTransitions> transitions;
};

}  // namespace Game
