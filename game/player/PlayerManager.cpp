/*
 * Holds the rules of the player's ball: its number level, hits, shields, death, bonus effects and
 * the stopping of movement. Init has to run first; it finds the collaborators on the same object,
 * links their events and sets the starting level. Hits raise or lower the level through
 * StoreNumberLevel, which passes the new value to the scale handler and the listeners, and a
 * decrease ends in DieCheck, which fails the run at zero. Collaborators are looked up at each use,
 * and a missing one skips its step.
 */
#include "game/player/PlayerManager.h"

#include <string>

#include "engine/core/World.h"
#include "engine/math/Saturating.h"
#include "engine/storage/Log.h"
#include "game/analytics/EventKeys.h"
#include "game/analytics/PublisherEvents.h"
#include "game/analytics/VantorParams.h"
#include "game/core/GameStateHandler.h"
#include "game/core/LevelMono.h"
#include "game/core/Singleton.h"
#include "game/core/VantorObjectHelper.h"
#include "game/economy/UpgradeValues.h"
#include "game/input/HorizontalSwerveInputController.h"
#include "game/input/IInputController.h"
#include "game/player/BallLocomotion.h"
#include "game/player/BallManager.h"
#include "game/player/IBonusEndPodium.h"
#include "game/player/IPlayFx.h"
#include "game/player/PlayerAnimation.h"
#include "game/player/PlayerCostumeController.h"

namespace Game {

using VantorCore::GameState;
using VantorCore::GameStateHandler;

namespace {
// Upper limit that SetNewBounds puts on the camera target's sideways range; the ball itself may go
// further.
constexpr float CameraTargetMaxBound = 1.25f;

IPlayFx* Fx() { return PlayFxLink::Get(); }

// Returns the first component on the object that implements I, or null. The dynamic_cast goes
// sideways from the component to an interface its base class knows nothing about, and components
// already being destroyed are passed over.
template <class I>
I* FindOn(const Engine::GameObject& go) {
    for (const auto& c : go.Components()) {
        if (c->IsDestroying()) continue;
        if (auto* i = dynamic_cast<I*>(c.get())) return i;
    }
    return nullptr;
}
}  // namespace

// The result replaces the stored instance even when nothing was found, so a stale pointer does not
// outlive a failed search.
PlayerManager* PlayerManager::FindInstance() {
    Engine::World* world = Engine::World::TryCurrent();
    PlayerManager* found = world ? world->Find<PlayerManager>() : nullptr;
    instance = found;
    return found;
}

// Finding a manager is not enough: until Init has finished, its collaborators and level are not
// set up.
bool PlayerManager::Exists() {
    PlayerManager* p = Instance();
    return p && p->IsInitialized();
}

void PlayerManager::SetPlayerController(HorizontalSwerveInputController* c) { playerController = c; }
HorizontalSwerveInputController* PlayerManager::PlayerController() const { return playerController.Get(); }
void PlayerManager::SetCameraTargetController(HorizontalSwerveInputController* c) { cameraTargetController = c; }
HorizontalSwerveInputController* PlayerManager::CameraTargetController() const { return cameraTargetController.Get(); }
void PlayerManager::SetPlayerAnimation(PlayerAnimation* a) { playerAnimation = a; }
PlayerAnimation* PlayerManager::Animation() const {
    return playerAnimation.Get();
}
void PlayerManager::SetPlayerCostumeController(PlayerCostumeController* c) { playerCostumeController = c; }
BallLocomotion* PlayerManager::GetBallLocomotion() const { return ballLocomotion.Get(); }
BallManager* PlayerManager::GetBallManager() const { return ballManager.Get(); }

// Expects the follower and its parent to be set already, as PlayerHolder does. It may run again,
// since both sets of links are cleared before they are rebuilt.
void PlayerManager::Init() {
    InstanceRef() = this;
    Engine::GameObject& go = GetGameObject();
    ownTransform = &GetTransform();
    ballManager = go.GetComponent<BallManager>();
    ballLocomotion = go.GetComponent<BallLocomotion>();
    scaleHandler = FindOn<IBallScaleHandler>(go);
    particleManager = FindOn<IParticleManager>(go);
    physicHandler = FindOn<IPlayerPhysicHandlerControl>(go);
    inputController = FindOn<IInputController>(go);

    // Without this a second Init would leave each handler connected twice.
    initLinks.Clear();
    if (IPlayerPhysicHandlerControl* physics = physicHandler.Get()) {
        physics->Init(followerParent.Get(), follower.Get());
        // Connected before the mode is switched off below, so a change reported by that call
        // already reaches inPhysicMode and the outer event.
        initLinks += physics->OnPhysicModeChanged().Connect([this](bool on) {
            inPhysicMode = on;
            OnPhysicModeChanged.Invoke(on);
        });
        physics->ChangePhysicModeStatus(false);
    }

    SubscribeUpgrades();

    initLinks += OnNumberLevelChanged.Connect([this](int level) {
        if (IBallScaleHandler* s = Scale()) s->SetNumberLevel(level);
    });
    // The end of a crash gives control back to the ball and to the camera's target together.
    if (BallManager* bm = ballManager.Get())
        initLinks += bm->OnCrashComplete.Connect([this] { SetInputDisabled(false); });
    if (IInputController* input = inputController.Get()) {
        // The first touch starts the ball, then puts the game in play.
        initLinks += input->OnFirstTouch.Connect([this] {
            if (BallLocomotion* l = ballLocomotion.Get()) l->StartMovement();
        });
        initLinks += input->OnFirstTouch.Connect([] {
            if (GameStateHandler* state = GameStateHandler::Instance()) state->ChangeGameState(GameState::InGame);
        });
    }

    // Comes after the links above, so the first level already reaches them. The three parts are
    // summed: a start of 1, an upgrade of 4 and an extra 10 give 15. SatAdd stops at the integer
    // limit instead of wrapping round.
    SetNumberLevel(Engine::SatAdd(Engine::SatAdd(startNumberLevel, UpgradeValues::CurrentLevelValue),
                                  UpgradeValues::CurrentExtraStartLevelValue));

    // The first count keeps the full number of shields, the second is what hits use up.
    shieldCountForLevelEnd = UpgradeValues::CurrentShieldValue;
    currentShieldCountForLevelEnd = shieldCountForLevelEnd;

    if (auto* c = cameraTargetController.Get()) c->Init();
    if (auto* c = playerController.Get()) c->Init();
    // Set last, so Exists and IsInPlay report a ready ball only once the steps above are done.
    isInitialized = true;
}

void PlayerManager::SubscribeUpgrades() {
    // Both Init and OnEnable come through here; clearing first keeps one purchase from being
    // handled twice.
    upgradeLinks.Clear();
    upgradeLinks += UpgradeValues::OnLevelValueChangedAction.Connect([this] { OnStartLevelUpgradeTriggered(); });
    upgradeLinks +=
        UpgradeValues::OnChangeCurrentExtraStartLevelAction.Connect([this] { OnOneTimeSpecialOfferTriggered(); });
    upgradeLinks += UpgradeValues::OnShieldValueChangedAction.Connect([this] { OnShieldUpgradeTriggered(); });
}

void PlayerManager::SetPlayerCameraTargetCopyTransformAndInit(Engine::Transform* copyTransform) {
    IPlayerCameraTargetSetter* setter = cameraTargetSetter.Get();
    if (!setter) return;
    // The setter gets its transform and this manager before its own Init, which may then rely on
    // both.
    setter->SetCopyTransformRotation(copyTransform);
    setter->SetPlayerManager(this);
    setter->Init();
}

void PlayerManager::OnEnable() {
    instanceId = GetGameObject().GetInstanceID();
    VantorCore::VantorObjectHelper::AddObj(*this);
    // Before Init this is skipped, because Init makes these links itself.
    if (isInitialized) SubscribeUpgrades();  // switched on again after a switch-off
}

void PlayerManager::OnDisable() {
    VantorCore::VantorObjectHelper::RemoveObj(*this);
    // Only the upgrade links go here. Those made in Init stay through a switch-off and are dropped
    // in OnDestroy.
    upgradeLinks.Clear();
}

void PlayerManager::OnDestroy() {
    initLinks.Clear();
    // A newer ball may have taken the shared reference in its own Init, and must keep it.
    if (InstanceRef().Get() == this) InstanceRef().Reset();
}

// ---- the number level ----

void PlayerManager::StoreNumberLevel(int level) {
    // The level never goes below zero; -1 is stored as 0.
    numberLevel = level < 0 ? 0 : level;
    // The scale handler is updated before the event, so listeners that read the ball's size see
    // the one for the new level.
    if (IBallScaleHandler* s = Scale()) s->SetNumberLevel(numberLevel);
    OnNumberLevelChanged.Invoke(numberLevel);
    // Looked up again, since a listener of the event above may have removed the handler. Without
    // one the reported scale is 0.
    IBallScaleHandler* s = Scale();
    OnScaleChanged.Invoke(s ? s->CurrentScaleAmount() : 0.0f);
}

void PlayerManager::SetNumberLevel(int levelToSet) {
    StoreNumberLevel(levelToSet);
    // Shows the stored level, not the argument, so a negative request is printed as 0.
    SetLevelNumberText(numberLevel);
}

void PlayerManager::IncreaseNumberLevel(int increaseNumberLevel) {
    if (ILevelTextHolder* holder = levelTextHolder.Get()) holder->PlayCollectAnimation();
    StoreNumberLevel(Engine::SatAdd(numberLevel, increaseNumberLevel));
    SetLevelNumberText(numberLevel);
}

void PlayerManager::DecreaseNumberLevel(int decreaseNumberLevel) {
    // Below 5 every hit costs exactly one level; from 5 up one hit never kills (it floors at 1).
    int next;
    // At level 3 a hit of 10 leaves 2, because the amount is ignored. At level 12 a hit of 5
    // leaves 7, and a hit of 20 gives -8, which becomes 1. Only a hit taken at level 1 or below
    // can therefore bring the ball to zero.
    if (numberLevel < 5) {
        next = numberLevel - 1;
    } else {
        next = Engine::SatSub(numberLevel, decreaseNumberLevel);
        if (next <= 0) next = 1;
    }
    StoreNumberLevel(next);
    SetLevelNumberText(numberLevel);
    DieCheck();
}

void PlayerManager::DecreaseNumberLevelWithShield(int decreaseNumberLevel) {
    // One shield absorbs one hit whatever its damage. With two shields the first hit leaves one,
    // the second leaves none and closes the field, and the third lowers the level.
    if (currentShieldCountForLevelEnd > 0) {
        --currentShieldCountForLevelEnd;
        if (currentShieldCountForLevelEnd == 0) CloseShieldParticles();
        return;
    }
    CloseShieldParticles();
    DecreaseNumberLevel(decreaseNumberLevel);
}

void PlayerManager::DieCheck() {
    GameStateHandler* state = GameStateHandler::Instance();
    // A level of zero ends the run only during play, so it has no such effect at the start or
    // after the finish. The isDead test lets the steps below run once.
    if (!state || state->CurrentState() != GameState::InGame || isDead || numberLevel > 0) return;
    SetInputDisabled(true);
    if (BallLocomotion* l = ballLocomotion.Get()) {
        l->StopMovement();
        l->SetMoveSpeed(0.0f);
    }
    StopFollower();
    // Set before the fail case is fired, so a hit or crash triggered from there already finds a
    // dead ball and returns.
    isDead = true;
    if (auto* level = VantorCore::Singleton::GetSceneObject<VantorCore::LevelMono>()) level->FireLevelFailCase();
    PublisherEvents::VantorEvent(GenericEventKeys::OnDeathZPos, VantorParams::New().Set("percent", Percent()), false);
    HideLabel();
    if (IBallScaleHandler* s = Scale()) s->SetUnboundScaleByTime(0.0f, 0.2f, nullptr);
}

// ---- hits ----

void PlayerManager::OnCollectableHit(int collectableAmount) {
    if (isDead) return;
    if (IPlayFx* fx = Fx()) fx->CollectCollectable();
    IncreaseNumberLevel(collectableAmount);
    if (IParticleManager* p = Particles()) p->CreateParticles(p->CollectableCollectParticle());
}

void PlayerManager::OnBallHit(int ballNumberLevel, int damageAmount, bool atPlayerFront) {
    if (isDead) return;
    const int level = numberLevel;
    if (IPlayFx* fx = Fx()) fx->BallCrash();
    // A ball at level 8 that meets a 10 loses damageAmount, not 10. A ball at level 10 that meets
    // a 10 grows to 20.
    if (level < ballNumberLevel) {
        if (IParticleManager* p = Particles()) p->CreateParticles(PlayerParticleNames::DamageParticle);
        // If this hit kills, DieCheck sets isDead and the crash motion below returns without
        // playing.
        DecreaseNumberLevel(damageAmount);
        PlayCrashMotion(atPlayerFront, false);  // one crash sound per hit: it has played above
    } else {
        // Equal levels are eaten.
        if (IParticleManager* p = Particles()) p->CreateParticles(PlayerParticleNames::EatParticle);
        IncreaseNumberLevel(ballNumberLevel);
    }
}

void PlayerManager::OnObstacleHit(ObstacleType obstType, int damageAmount, bool atPlayerFront) {
    if (isDead) return;
    if (IParticleManager* p = Particles()) p->CreateParticles(PlayerParticleNames::DamageParticle);
    // Applied before the kind is examined, so the damage counts for each kind, a breakable door
    // included. When it kills, PlayCrashAnimation plays nothing.
    DecreaseNumberLevel(damageAmount);
    switch (obstType) {
        case ObstacleType::Bump:
            if (BallManager* bm = ballManager.Get()) bm->PlayBumpAnimation();
            return;
        case ObstacleType::BreakableDoor:
            return;
        // The kinds are listed without a default label, so a compiler can warn when a new one is
        // not handled. Only a value outside the enum gets past the switch.
        case ObstacleType::Default:
        case ObstacleType::Cylinder:
        case ObstacleType::GroundSpike:
        case ObstacleType::GroundSpikeTriple:
        case ObstacleType::RotatorCenter:
        case ObstacleType::RotatorStick:
        case ObstacleType::SideSpike:
        case ObstacleType::Smasher:
        case ObstacleType::Stabba:
            PlayCrashAnimation(atPlayerFront, false);
            return;
    }
    // The damage stands; an unknown kind is an authoring error, reported rather than thrown from a
    // trigger callback in the middle of a run.
    Engine::Log::Error("obstType: argument out of range (" + std::to_string(static_cast<int32_t>(obstType)) +
                       "; expected 0 to 10)");
}

// Adds the crash sound to the motion. OnBallHit calls PlayCrashMotion directly because it has
// already played that sound.
void PlayerManager::PlayCrashAnimation(bool atPlayerFront, bool dontRecover) {
    if (isDead) return;
    if (IPlayFx* fx = Fx()) fx->BallCrash();
    PlayCrashMotion(atPlayerFront, dontRecover);
}

void PlayerManager::PlayCrashMotion(bool atPlayerFront, bool dontRecover) {
    if (isDead) return;
    BallManager* bm = ballManager.Get();
    if (!bm) return;
    // dontRecover matters only for a front crash; the back crash does not take it.
    if (atPlayerFront)
        bm->PlayFrontCrashAnimation(dontRecover);
    else
        bm->PlayBackCrashAnimation();
}

// ---- bonus section ----

void PlayerManager::OnBonusEnter() {
    if (BallLocomotion* l = ballLocomotion.Get()) l->AddAuxiliaryTurnSpeed(0.5f);
    // Kept so that CloseText can destroy these particles later.
    if (IParticleManager* p = Particles()) speedParticle = p->CreateAndGetParticles(PlayerParticleNames::SpeedParticle);
}

void PlayerManager::OnBonusWallHit() {
    if (auto* c = playerCostumeController.Get()) c->CloseTrail();
    if (auto* a = playerAnimation.Get()) a->PlayHitAnimation();
    PlayCrashAnimation(true, true);
}

void PlayerManager::OnBonusEndHit(IBonusEndPodium* bonusEndPodium) {
    PlayerAnimation* anim = playerAnimation.Get();
    if (Engine::Transform* trail = trailRoot.Get(); trail && anim) trail->SetParent(&anim->GetTransform(), true);
    if (auto* c = playerCostumeController.Get()) c->CloseTrail();
    // A null podium is passed on as it is: PlayBonusPlatformAnimation ignores it, and the crash
    // below still plays.
    if (anim) anim->PlayBonusPlatformAnimation(bonusEndPodium);
    CloseShieldParticles();
    PlayCrashAnimation(true, true);
}

void PlayerManager::HideLabel() {
    NumberLevelText* label = numberLevelTextHolder.Get();
    if (!label) return;
    // With a parent, the whole parent object is hidden, so anything else placed beside the label
    // under it disappears too.
    Engine::Transform* parent = label->GetTransform().Parent();
    Engine::GameObject& root = parent ? parent->GetGameObject() : label->GetGameObject();
    root.SetActive(false);
}

void PlayerManager::CloseText() {
    HideLabel();
    for (const auto& p : speedParticle)
        if (Engine::ParticleSystem* ps = p.Get()) Engine::Destroy(&ps->GetGameObject());
}

void PlayerManager::CloseShieldParticles() {
    if (Engine::GameObject* field = playerShieldField.Get()) field->SetActive(false);
}

void PlayerManager::PlayAndGetShieldParticles() {
    // Tests the full count, not the shields that remain.
    if (shieldCountForLevelEnd <= 0) return;
    Engine::GameObject* field = playerShieldField.Get();
    if (!field) return;
    field->SetActive(true);
    IBallScaleHandler* s = Scale();
    const float a = s ? s->CurrentScaleAmount() : 1.0f;
    Engine::Transform& t = field->GetTransform();
    // Size and offset take the same factor, so the field keeps its proportions to the ball: at 1.5
    // an offset of 2 becomes 3. Without a scale handler both stay as they are.
    t.SetLocalScale(t.LocalScale() * a);
    t.SetLocalPosition(t.LocalPosition() * a);
}

std::vector<Engine::Ref<Engine::ParticleSystem>> PlayerManager::PlayAndGetFinishBonusParticles() {
    IParticleManager* p = Particles();
    // Without a particle manager the list from the previous call is returned, empty if there was
    // none.
    if (!p) return finishBonusParticleList;
    std::vector<Engine::Ref<Engine::ParticleSystem>> created = p->CreateAndGetParticles(PlayerParticleNames::BonusBallPower);
    IBallScaleHandler* s = Scale();
    // Twice the ball's scale: an amount of 1.5 gives a factor of 3, and a missing scale handler
    // gives 2. It multiplies the values the new particles were created with.
    const float k = 2.0f * (s ? s->CurrentScaleAmount() : 1.0f);
    for (const auto& ref : created) {
        Engine::ParticleSystem* ps = ref.Get();
        if (!ps) continue;
        Engine::Transform& t = ps->GetTransform();
        t.SetLocalPosition(t.LocalPosition() * k);
        t.SetLocalScale(t.LocalScale() * k);
    }
    // Remembered for DestroyFinishParticles. The new list replaces the earlier one rather than
    // adding to it.
    finishBonusParticleList = created;
    return finishBonusParticleList;
}

void PlayerManager::DestroyFinishParticles() {
    for (const auto& p : finishBonusParticleList)
        if (Engine::ParticleSystem* ps = p.Get()) Engine::Destroy(&ps->GetGameObject());
    finishBonusParticleList.clear();
}

// ---- upgrades ----

void PlayerManager::OnStartLevelUpgradeTriggered() {
    // Start-level upgrades and offers act on a ball still waiting at the start. The win screen
    // clears the extra start level for the next run: the finished ball must keep its size then.
    GameStateHandler* state = GameStateHandler::Instance();
    // With no state handler at all the upgrade is still applied.
    if (state && state->CurrentState() != GameState::Init) return;
    // A recomputation from the start level, so buying twice never counts the first purchase twice.
    SetNumberLevel(Engine::SatAdd(Engine::SatAdd(startNumberLevel, UpgradeValues::CurrentLevelValue),
                                  UpgradeValues::CurrentExtraStartLevelValue));
    // Must follow SetNumberLevel, because the particle's size is worked out from the new level.
    PlayLevelUpParticle();
    if (ILevelTextHolder* holder = levelTextHolder.Get()) holder->PlayCollectAnimation();
}

// The offer's extra levels are one of the terms summed there, so the same recomputation covers
// them.
void PlayerManager::OnOneTimeSpecialOfferTriggered() { OnStartLevelUpgradeTriggered(); }

void PlayerManager::OnShieldUpgradeTriggered() {
    shieldCountForLevelEnd = UpgradeValues::CurrentShieldValue;
    // Also refills the remaining shields: with one of two left, a new value of 3 gives 3.
    currentShieldCountForLevelEnd = shieldCountForLevelEnd;
}

void PlayerManager::PlayLevelUpParticle() {
    IParticleManager* p = Particles();
    if (!p) return;
    const float a = p->GetMappedParticleScale(numberLevel, 0.7f, 1.2f);
    for (const auto& ref : p->CreateAndGetParticles(PlayerParticleNames::LevelUpParticle)) {
        Engine::ParticleSystem* ps = ref.Get();
        if (!ps) continue;
        Engine::Transform& t = ps->GetTransform();
        t.SetLocalScale(Engine::Vec3(a, t.LocalScale().y, a));  // only the horizontal axes follow the level
    }
}

// ---- speed and movement ----

void PlayerManager::ApplyBonusSpeed(float speedToSet) {
    if (IsDestroying()) return;
    if (BallLocomotion* l = ballLocomotion.Get()) l->SetMoveSpeed(speedToSet);
}

float PlayerManager::GetSpeed() const {
    BallLocomotion* l = ballLocomotion.Get();
    return l ? l->MoveSpeed() : 0.0f;
}

// Read from the ball's settings, not from its current speed, so it stays available as the value to
// return to after a bonus speed.
float PlayerManager::GetDefaultSpeed() const {
    BallLocomotion* l = ballLocomotion.Get();
    return l ? l->GetBallSettings().BallMoveSpeed() : 0.0f;
}

std::vector<Engine::Ref<Engine::ParticleSystem>> PlayerManager::CreateAndGetSpeedParticle() {
    IParticleManager* p = Particles();
    if (!p) return {};
    return p->CreateAndGetParticles(PlayerParticleNames::SpeedParticle);
}

bool PlayerManager::IsInPlay() const {
    if (IsDestroying() || isDead || !isInitialized || !ballLocomotion.Get()) return false;
    GameStateHandler* state = GameStateHandler::Instance();
    return state && state->CurrentState() == GameState::InGame;
}

bool PlayerManager::TryRestoreDefaultSpeed() {
    // A bonus that runs out after death or the finish must not give a stopped ball its speed back.
    // The result tells the caller whether the speed was restored.
    if (!IsInPlay()) return false;
    ApplyBonusSpeed(GetDefaultSpeed());
    return true;
}

void PlayerManager::SetInputDisabled(bool disabled) {
    if (IInputController* input = inputController.Get()) input->SetDisableInput(disabled);
    // The camera's target steers with the same finger: while the ball is held (a crash, the end of
    // the run) it is held too, or the view would drift off the ball.
    if (auto* c = cameraTargetController.Get()) c->SetDisableInput(disabled);
}

void PlayerManager::StopFollower() {
    if (Engine::SplineFollower* f = follower.Get()) {
        f->followSpeed = 0.0f;
        // Following is switched off as well as slowed to zero, so setting a speed alone does not
        // start it again.
        f->follow = false;
    }
}

void PlayerManager::StopAllMovement() {
    // Leaving InGame also keeps DieCheck from failing a run that is already over, and makes
    // IsInPlay false.
    if (GameStateHandler* state = GameStateHandler::Instance()) state->ChangeGameState(GameState::Finished);
    SetInputDisabled(true);
    if (BallLocomotion* l = ballLocomotion.Get()) l->StopMovement();
    StopFollower();
}

// Only steering is taken away here; the locomotion and the follower keep going.
void PlayerManager::StopAllMovementForAnimation() { SetInputDisabled(true); }

void PlayerManager::SetNewBounds(float bound) {
    if (auto* c = playerController.Get()) c->SetXBound(bound);
    // A bound of 3 gives the ball 3 and the camera target 1.25. A bound of 1 goes to the ball
    // alone, and the camera target keeps the limit it had.
    if (bound > CameraTargetMaxBound)
        if (auto* c = cameraTargetController.Get()) c->SetXBound(CameraTargetMaxBound);
}

void PlayerManager::ChangePhysicModeStatus(bool physicEnabled) {
    if (IPlayerPhysicHandlerControl* physics = physicHandler.Get()) physics->ChangePhysicModeStatus(physicEnabled);
}

void PlayerManager::SetLevelNumberText(int levelNumber) {
    if (NumberLevelText* label = numberLevelTextHolder.Get()) label->SetText(std::to_string(levelNumber));
    // The level-changing methods store the level first, so the text is placed by the new scale.
    if (IBallScaleHandler* s = Scale()) s->SetLevelTextPositionByScaleValue();
}

}  // namespace Game
