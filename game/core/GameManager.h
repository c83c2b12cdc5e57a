#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/time/Routine.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/BaseGameManager.h"
#include "game/core/GameManagerTransitions.h"
#include "game/core/IGameFlow.h"
#include "game/core/LevelManager.h"
#include "game/core/LocalDiskSaveManager.h"
#include "game/economy/IUpgradeManager.h"
#include "game/economy/ScoreManager.h"
#include "game/input/InputManager.h"
#include "game/level/ICosmeticManager.h"
#include "game/level/IRemoteMaterialChanger.h"
#include "game/level/IStoreUIManager.h"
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
                                Game::IUpgradeManager, Game::CameraManager, Game::InputManager,
                                Game::ScoreManager, Game::HapticManager, Game::PoolManager,
                                VantorCore::LocalDiskSaveManager>;

// The root of the game scene: loads and saves progress, advances it on a win, and reloads levels
// behind the screen fade. It sits on top of every other library of the game: what lies below reaches
// it through IGameFlow.
class GameManager : public GameManagerBase, public IGameFlow {
public:
    void Initialize() override;

    Game::ActiveSaveData* ActiveSaveData() const override { return GameManagerBase::ActiveSaveData(); }
    Game::LevelManager* LevelManager() const override { return GameManagerBase::LevelManager(); }
    bool SaveActiveData() override { return SaveProgress(); }

    // The level was won: advance the level index and number, keep the money, save. Nothing is saved
    // while a specific level is being played.
    void ExecuteWinCaseSaveActions() override;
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
                                                bool includeFirstRandomOrder) const override;
    void GetLevelListCounts(int32_t& levelListCount, int32_t& randomLevelListCount) const override;

    // Tunables read from remote configuration each time.
    int32_t MAXRandomLevel() const override;
    bool IsAutoEconomy() const override;
    bool UseAutoMinMax() const override;
    bool UsePercentRandomScale() const override;
    bool UseFlatAddRandomScale() const override;
    bool EnableAutoLevelExcludes() const override;
    float AutoMin() const override;
    float AutoMax() const override;

    // Authored settings and references.
    Engine::Curve& RandomMultiplierCurve() override { return randomMultiplierCurve; }
    const Engine::Curve& RandomMultiplierCurve() const override { return randomMultiplierCurve; }
    void SetRandomMultiplierCurve(Engine::Curve curve) { randomMultiplierCurve = std::move(curve); }
    void SetMaxRandomLevel(int32_t value) { maxRandomLevel = value; }
    bool IsAutomatedRandomScaleCurve() const override { return isAutomatedRandomScaleCurve; }
    void SetIsAutomatedRandomScaleCurve(bool value) override { isAutomatedRandomScaleCurve = value; }
    const std::shared_ptr<Game::ResourceContainer>& ResourceContainer() const override {
        return resourceResourceContainer;
    }
    void SetResourceContainer(std::shared_ptr<Game::ResourceContainer> container) {
        resourceResourceContainer = std::move(container);
    }
    // The features above the run, set by the scene or else found in it: null when the build or the
    // scene has none (start-up says so once).
    ICosmeticManager* CosmeticManager() const { return Held<ICosmeticManager>(cosmeticManager); }
    void SetCosmeticManager(Engine::Component* manager) { cosmeticManager = manager; }
    IStoreUIManager* StoreUIManager() const { return Held<IStoreUIManager>(storeUIManager); }
    void SetStoreUIManager(Engine::Component* manager) { storeUIManager = manager; }
    IRemoteMaterialChanger* MaterialChanger() const {
        return Held<IRemoteMaterialChanger>(remoteMaterialChanger);
    }
    void SetMaterialChanger(Engine::Component* changer) { remoteMaterialChanger = changer; }

    Game::AudioManager* AudioManager() const { return audioManager.Get(); }
    Game::SettingsManager* SettingsManager() const { return settingsManager.Get(); }
    void SetSettingsManager(Game::SettingsManager* manager) { settingsManager = manager; }

    bool IsInitialized() const { return isInitialized; }
    const std::shared_ptr<GameManagerTransitions>& Transitions() const { return transitions; }

protected:
    void Awake() override;

private:
    template <class I>
    static I* Held(const Engine::Ref<Engine::Component>& set) {
        if (Engine::Component* c = set.Get()) return c->As<I>();
        return VantorCore::Singleton::GetSceneService<I>();
    }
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
    Engine::Ref<Engine::Component> cosmeticManager;
    Engine::Ref<Engine::Component> storeUIManager;
    Engine::Ref<Engine::Component> remoteMaterialChanger;
    Engine::Ref<Game::AudioManager> audioManager;
    Engine::Ref<Game::SettingsManager> settingsManager;
    std::shared_ptr<GameManagerTransitions> transitions;
};

}  // namespace Game
