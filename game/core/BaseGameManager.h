/*
 * Gathers one scene's managers behind typed accessors and starts them in a fixed sequence. Awake
 * looks each one up, raises OnAwake and calls Initialize, which runs the binders and raises
 * OnInitializeEnd; only then does Update have a reason to tick. Most managers are held through
 * Engine::Ref, so their accessors can turn null, while the save manager and the progress record
 * are held by shared_ptr. A derived class supplies that record through SetActiveSaveData, and has
 * to do so before the base Initialize if binders are to find it.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/time/Time.h"
#include "game/core/IGameManagerEventBinder.h"
#include "game/core/IGameSaveManager.h"
#include "game/core/IInitializable.h"
#include "game/core/Singleton.h"
#include "game/core/StateMachine.h"

namespace VantorCore {

// The framework's game manager: the root of the game scene. At creation it collects the other
// managers from the registry and initialises, which binds every IGameManagerEventBinder; from then
// on it ticks its state machine each frame.
template <class TLevelManager, class TUIManager, class TSaveData, class TUpgradeManager, class TCameraManager,
          class TInputManager, class TScoreManager, class THapticManager, class TPoolManager,
          class TSaveManager>
requires IGameSaveManager<TSaveManager, TSaveData>
class BaseGameManager : public Engine::Component, public IInitializable {
public:
    void Initialize() override {
        if (initialized) return;
        // Set before the binders run, so a binder that leads back here returns at once instead of
        // binding everything a second time.
        initialized = true;
        for (const auto& binder : Singleton::GetImplementationsOf<IGameManagerEventBinder>())
            binder->Bind(*this);
        // Raised after the last binder has returned, so a handler subscribed during Bind still
        // receives it.
        OnInitializeEnd.Invoke(*this);
    }

    // Inside this class the method hides the type of the same name, which is why the type is
    // written with its namespace here and on the field.
    VantorCore::StateMachine& StateMachine() { return stateMachine; }

    // The managers found at creation; null once one is destroyed.
    TLevelManager* LevelManager() const { return levelManager.Get(); }
    TUIManager* UIManager() const { return uiManager.Get(); }
    TUpgradeManager* UpgradeManager() const {
        // Stored as a plain component because TUpgradeManager may be an interface that Engine::Ref
        // is not given here; the cast back happens on each call.
        Engine::Component* c = upgradeManager.Get();
        return c ? c->template As<TUpgradeManager>() : nullptr;
    }
    TCameraManager* CameraManager() const { return cameraManager.Get(); }
    TInputManager* InputManager() const { return inputManager.Get(); }
    TScoreManager* ScoreManager() const { return scoreManager.Get(); }
    THapticManager* HapticManager() const { return hapticManager.Get(); }
    TPoolManager* PoolManager() const { return poolManager.Get(); }
    const std::shared_ptr<TSaveManager>& InGameSaveManager() const { return inGameSaveManager; }
    // The live progress record, shared by every reader and writer; null before Initialize.
    TSaveData* ActiveSaveData() const { return activeSaveData.get(); }
    // Copy the pointer to keep the record alive after SetActiveSaveData replaces it; a raw pointer
    // from ActiveSaveData does not do that.
    const std::shared_ptr<TSaveData>& SharedActiveSaveData() const { return activeSaveData; }

    Engine::Event<Engine::Component&> OnAwake;
    Engine::Event<Engine::Component&> OnInitializeEnd;

protected:
    void Awake() override {
        Engine::Time::SetTargetFrameRate(60);
        poolManager = Singleton::Get<TPoolManager>();
        hapticManager = Singleton::Get<THapticManager>();
        scoreManager = Singleton::Get<TScoreManager>();
        // The upgrades may be a feature's interface rather than a component type of their own.
        if constexpr (std::is_base_of_v<Engine::Component, TUpgradeManager>)
            upgradeManager = Singleton::Get<TUpgradeManager>();
        else
            upgradeManager = dynamic_cast<Engine::Component*>(Singleton::GetSceneService<TUpgradeManager>());
        inputManager = Singleton::Get<TInputManager>();
        levelManager = Singleton::Get<TLevelManager>();
        // Only the level and UI managers are mandatory. Throwing here comes before OnAwake and
        // Initialize are reached below; the other managers may be null, so their users have to
        // check.
        if (!levelManager) throw std::invalid_argument("Level Manager cannot be null");
        uiManager = Singleton::Get<TUIManager>();
        if (!uiManager) throw std::invalid_argument("UI Manager cannot be null");
        cameraManager = Singleton::Get<TCameraManager>();
        inGameSaveManager = Singleton::Get<TSaveManager>();
        OnAwake.Invoke(*this);
        // A virtual call: an override runs instead, and must call this class's version or nothing
        // is bound and Update never ticks.
        Initialize();
    }

    void Update() override {
        if (initialized) stateMachine.Tick();
    }

    void SetActiveSaveData(std::shared_ptr<TSaveData> data) { activeSaveData = std::move(data); }
    bool BaseInitialized() const { return initialized; }

private:
    bool initialized = false;
    VantorCore::StateMachine stateMachine;
    Engine::Ref<TLevelManager> levelManager;
    Engine::Ref<TUIManager> uiManager;
    Engine::Ref<Engine::Component> upgradeManager;
    Engine::Ref<TCameraManager> cameraManager;
    Engine::Ref<TInputManager> inputManager;
    Engine::Ref<TScoreManager> scoreManager;
    Engine::Ref<THapticManager> hapticManager;
    Engine::Ref<TPoolManager> poolManager;
    std::shared_ptr<TSaveManager> inGameSaveManager;
    std::shared_ptr<TSaveData> activeSaveData;
};

}  // namespace VantorCore
