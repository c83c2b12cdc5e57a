#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/spline/SplineFollower.h"
#include "game/core/IVantorObject.h"
#include "game/player/IBallScaleHandler.h"
#include "game/player/ILevelTextHolder.h"
#include "game/player/IParticleManager.h"
#include "game/player/IPlayerCameraTargetSetter.h"
#include "game/player/IPlayerPhysicHandlerControl.h"
#include "game/player/InterfaceRef.h"
#include "game/player/NumberLevelText.h"
#include "game/player/ObstacleType.h"

namespace Game {

class BallLocomotion;
class BallManager;
class HorizontalSwerveInputController;
class IBonusEndPodium;
class IInputController;
class PlayerAnimation;
class PlayerCostumeController;

// The root of the player's ball. It owns the NUMBER LEVEL every gameplay rule compares against and
// is the one entry point through which the track, the road, the bonus section and the upgrades act
// on the ball. Its optional collaborators (scale, physics mode, particles, camera target, level
// label pulse) are found on the ball and skipped when absent.
class PlayerManager : public Engine::Component, public VantorCore::IVantorObject {
public:
    // The manager set by Init; if unset or gone, the first one in the scene (then kept). Null when
    // there is no ball.
    // Every track detector asks for it each frame, so the common case (the kept one still lives)
    // is answered here and only a lookup goes out of line.
    static PlayerManager* Instance() {
        PlayerManager* current = instance.Get();
        return current && !current->IsDestroying() ? current : FindInstance();
    }
    // Whether a live, initialised player ball exists right now (enemies that start after the ball
    // was created apply its level at once instead of waiting for the creation event).
    static bool Exists();

    // Set by the ball's template before it wakes.
    int startNumberLevel = 1;
    void SetNumberLevelTextHolder(NumberLevelText* label) { numberLevelTextHolder = label; }
    void SetPlayerController(HorizontalSwerveInputController* c);
    HorizontalSwerveInputController* PlayerController() const;
    void SetCameraTargetController(HorizontalSwerveInputController* c);
    HorizontalSwerveInputController* CameraTargetController() const;
    void SetPlayerAnimation(PlayerAnimation* a);
    void SetPlayerCostumeController(PlayerCostumeController* c);
    void SetLevelTextHolder(ILevelTextHolder* holder) { levelTextHolder = holder; }
    void SetTrailRoot(Engine::Transform* t) { trailRoot = t; }
    void SetCameraTarget(Engine::Transform* t) { cameraTarget = t; }
    void SetCameraTargetSetter(IPlayerCameraTargetSetter* s) { cameraTargetSetter = s; }
    void SetPlayerShieldField(Engine::GameObject* field) { playerShieldField = field; }
    void SetFollower(Engine::SplineFollower* f) { follower = f; }
    void SetFollowerParent(Engine::Transform* t) { followerParent = t; }

    void Init();
    void SetPlayerCameraTargetCopyTransformAndInit(Engine::Transform* copyTransform);

    // The number level. StoreNumberLevel is the plain store (clamped at 0, scale and events);
    // SetNumberLevel also updates the label.
    int NumberLevel() const { return numberLevel; }
    void StoreNumberLevel(int level);
    void SetNumberLevel(int levelToSet);
    void IncreaseNumberLevel(int increaseNumberLevel);
    void DecreaseNumberLevel(int decreaseNumberLevel);
    void DecreaseNumberLevelWithShield(int decreaseNumberLevel);

    // What the track reports.
    void OnCollectableHit(int collectableAmount);
    void OnBallHit(int ballNumberLevel, int damageAmount, bool atPlayerFront);
    void OnObstacleHit(ObstacleType obstType, int damageAmount, bool atPlayerFront);
    void PlayCrashAnimation(bool atPlayerFront, bool dontRecover);

    // Bonus section.
    void OnBonusEnter();
    void OnBonusWallHit();
    void OnBonusEndHit(IBonusEndPodium* bonusEndPodium);
    void CloseText();
    void CloseShieldParticles();
    void PlayAndGetShieldParticles();
    std::vector<Engine::Ref<Engine::ParticleSystem>> PlayAndGetFinishBonusParticles();
    void DestroyFinishParticles();

    // Upgrades.
    void OnStartLevelUpgradeTriggered();
    void OnOneTimeSpecialOfferTriggered();
    void OnShieldUpgradeTriggered();
    void PlayLevelUpParticle();

    // Speed. Safe on a ball whose locomotion is gone (nothing happens, 0 is answered).
    void ApplyBonusSpeed(float speedToSet);
    float GetSpeed() const;
    float GetDefaultSpeed() const;
    std::vector<Engine::Ref<Engine::ParticleSystem>> CreateAndGetSpeedParticle();
    // True while the ball is alive, not dead and the run is in play (GameState.InGame): the only
    // time a timed effect such as a speed boost may hand the ball its default speed back.
    bool IsInPlay() const;
    // Hands the default speed back only while IsInPlay; answers whether it did.
    bool TryRestoreDefaultSpeed();

    void StopAllMovement();
    void StopAllMovementForAnimation();
    void SetNewBounds(float bound);
    void ChangePhysicModeStatus(bool physicEnabled);
    void SetLevelNumberText(int levelNumber);

    int32_t InstanceID() const override { return instanceId; }
    Engine::Transform* CameraTarget() const { return cameraTarget.Get(); }
    Engine::SplineFollower* Follower() const { return follower.Get(); }
    Engine::Transform* FollowerParent() const { return followerParent.Get(); }
    double Percent() const {
        const Engine::SplineFollower* f = follower.Get();
        return f ? f->GetPercent() : 0.0;
    }
    bool ReadyForBonus() const { return readyForBonus; }
    void SetReadyForBonus(bool value) { readyForBonus = value; }
    int ShieldCount() const { return currentShieldCountForLevelEnd; }
    int ShieldCountForLevelEnd() const { return shieldCountForLevelEnd; }
    bool IsDead() const { return isDead; }
    bool IsInitialized() const { return isInitialized; }
    bool InPhysicMode() const { return inPhysicMode; }
    BallLocomotion* GetBallLocomotion() const;
    BallManager* GetBallManager() const;
    IInputController* InputController() const { return inputController.Get(); }
    NumberLevelText* NumberLevelTextHolder() const { return numberLevelTextHolder.Get(); }
    PlayerAnimation* Animation() const;
    ILevelTextHolder* LabelPulse() const { return levelTextHolder.Get(); }
    Engine::Transform* TrailRoot() const { return trailRoot.Get(); }
    Engine::GameObject* PlayerShieldField() const { return playerShieldField.Get(); }

    Engine::Event<int> OnNumberLevelChanged;
    Engine::Event<float> OnScaleChanged;
    Engine::Event<bool> OnPhysicModeChanged;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void DieCheck();
    void HideLabel();
    void SetInputDisabled(bool disabled);
    void StopFollower();
    // The crash itself, without its sound (the hit that caused it has played that already).
    void PlayCrashMotion(bool atPlayerFront, bool dontRecover);
    void SubscribeUpgrades();
    IBallScaleHandler* Scale() const { return scaleHandler.Get(); }
    IParticleManager* Particles() const { return particleManager.Get(); }
    static Engine::Ref<PlayerManager>& InstanceRef() { return instance; }
    static PlayerManager* FindInstance();
    static inline Engine::Ref<PlayerManager> instance;

    Engine::Ref<NumberLevelText> numberLevelTextHolder;
    Engine::Ref<HorizontalSwerveInputController> playerController;
    Engine::Ref<HorizontalSwerveInputController> cameraTargetController;
    Engine::Ref<PlayerAnimation> playerAnimation;
    Engine::Ref<PlayerCostumeController> playerCostumeController;
    InterfaceRef<ILevelTextHolder> levelTextHolder;
    Engine::Ref<Engine::Transform> trailRoot;
    Engine::Ref<Engine::Transform> cameraTarget;
    InterfaceRef<IPlayerCameraTargetSetter> cameraTargetSetter;
    Engine::Ref<Engine::GameObject> playerShieldField;

    int numberLevel = 0;
    Engine::Ref<Engine::SplineFollower> follower;
    Engine::Ref<Engine::Transform> followerParent;
    bool readyForBonus = true;
    bool inPhysicMode = false;
    int32_t instanceId = 0;
    int shieldCountForLevelEnd = 0;
    int currentShieldCountForLevelEnd = 0;
    bool isDead = false;
    bool isInitialized = false;
    std::vector<Engine::Ref<Engine::ParticleSystem>> speedParticle;
    std::vector<Engine::Ref<Engine::ParticleSystem>> finishBonusParticleList;

    Engine::Ref<Engine::Transform> ownTransform;
    Engine::Ref<BallManager> ballManager;
    Engine::Ref<BallLocomotion> ballLocomotion;
    InterfaceRef<IBallScaleHandler> scaleHandler;
    InterfaceRef<IParticleManager> particleManager;
    InterfaceRef<IPlayerPhysicHandlerControl> physicHandler;
    InterfaceRef<IInputController> inputController;

    Engine::Subscriptions initLinks;     // made by Init, for the ball's lifetime
    Engine::Subscriptions upgradeLinks;  // the three upgrade notifications, dropped when disabled
};

}  // namespace Game
