/*
 * Drives an enemy ball's number, look, movement and end. Start scales the authored numbers, wires
 * the events and then shows the result; from there the detector, the game state, the player's
 * level and the end of the path act on it through subscriptions. numberLevel is the shared value:
 * it sets the ball's scale and label, decides green or red against the player's level, and settles
 * whether the enemy goes after a hit.
 */
#include "game/level/EnemyBase.h"

#include <string>

#include "engine/core/World.h"
#include "engine/math/Saturating.h"
#include "game/core/GameStateHandler.h"
#include "game/core/GeneralHelper.h"
#include "game/player/BallLocomotion.h"
#include "game/player/BallManager.h"
#include "game/player/PlayerHolder.h"
#include "game/player/PlayerManager.h"

namespace Game {

double EnemyBase::Percent() const {
    const Engine::SplineFollower* f = follower.Get();
    return f ? f->GetPercent() : 0.0;
}

void EnemyBase::EnsureScaled() {
    if (scaled) return;
    // Marked before converting, so an early call from the level and the enemy's own Start cannot
    // scale the numbers twice.
    scaled = true;
    numberLevel = GeneralHelper::ConvertToScaledScore(numberLevel, false);
    damageAmount = GeneralHelper::ConvertToScaledScore(damageAmount, false);
}

void EnemyBase::Start() {
    EnsureScaled();
    SetUp();
    ApplyScaleValues();
    if (auto* states = VantorCore::GameStateHandler::Instance()) {
        // The run starts an enemy once. Later changes (the settings panel and back) must leave its
        // speed alone: the ball pauses it in place and resumes it at the speed it had.
        subscriptions += states->OnGameStateChanged.Connect([this](VantorCore::GameState state) {
            if (startedByRun || state != VantorCore::GameState::InGame) return;
            startedByRun = true;
            if (BallLocomotion* l = ballLocomotion.Get()) l->StartMovement(state);
        });
    }
}

void EnemyBase::SetUp() {
    ballManager = GetComponentInChildren<BallManager>(true);
    ballLocomotion = GetComponentInChildren<BallLocomotion>(true);
    ballScaleHandler.Set(GetComponentInChildren<IBallScaleHandler>(true));

    subscriptions += OnNumberLevelChanged.Connect([this](int32_t value) {
        if (IBallScaleHandler* scale = ballScaleHandler.Get()) scale->SetNumberLevel(value);
    });
    if (PlayerDetector* detector = playerDetector.Get()) {
        subscriptions += detector->OnDistanceComplete.Connect([this](PlayerManager&, bool) {
            if (BallLocomotion* l = ballLocomotion.Get()) l->StartMovement();
        });
        subscriptions +=
            detector->OnTriggerEnterEvent.Connect([this](PlayerManager& player, bool atPlayerFront) {
                OnInteractedWithPlayer(player, atPlayerFront);
            });
    }
    if (PlayerHolder* holder = PlayerHolder::Instance())
        subscriptions += holder->OnPlayerCreated.Connect([this] { WatchPlayer(); });
    // The ball may have been created before this enemy's first frame: its creation has then been
    // announced already, so the enemy takes the player's level now.
    WatchPlayer();
    if (Engine::SplineFollower* f = follower.Get())
        subscriptions += f->OnEndReached.Connect([this](double) { Die(); });
}

void EnemyBase::WatchPlayer() {
    PlayerManager* player = PlayerManager::Instance();
    if (!player) return;
    // The old link goes first, so a newly created player replaces the previous one as the source
    // of colour changes.
    playerLevelLink.Disconnect();
    playerLevelLink =
        player->OnNumberLevelChanged.Connect([this](int32_t level) { ChangeSphereColor(level); });
    ChangeSphereColor(player->NumberLevel());
}

void EnemyBase::ApplyScaleValues() {
    if (numberLevel <= 0) numberLevel = 1;
    // The scale is set before the label, because SetLevelNumberText finishes by placing the text
    // from the scale value.
    if (IBallScaleHandler* scale = ballScaleHandler.Get()) scale->SetNumberLevel(numberLevel);
    validateNumberLevel = numberLevel;
    SetLevelNumberText(numberLevel);
}

void EnemyBase::IncreaseNumberLevel(int32_t amount) {
    numberLevel = Engine::SatAdd(numberLevel, amount);
    // Before Start only the number changes, and Start then shows it. Afterwards scale, label and
    // colour are refreshed here.
    if (HasStarted()) {
        ApplyScaleValues();
        if (PlayerManager* player = PlayerManager::Instance()) ChangeSphereColor(player->NumberLevel());
    }
}

void EnemyBase::SetLevelNumberText(int32_t n) {
    if (NumberLevelText* label = numberLevelTextHolder.Get())
        label->SetText(LEVEL_TEXT_Prefix + std::to_string(n));
    if (IBallScaleHandler* scale = ballScaleHandler.Get()) scale->SetLevelTextPositionByScaleValue();
}

namespace {
void Show(const Engine::Ref<Engine::GameObject>& show, const Engine::Ref<Engine::GameObject>& hide) {
    Engine::GameObject* target = show.Get();
    // An already active target ends the call, so repeated level changes cause no switching; a
    // missing one leaves the other object as it was.
    if (!target || target->ActiveSelf()) return;
    target->SetActive(true);
    if (Engine::GameObject* other = hide.Get()) other->SetActive(false);
}
}  // namespace

void EnemyBase::ChangeSphereColor(int32_t playerLevel) {
    // Equal levels show green: an enemy at 5 is red to a player at 4 and green to one at 5.
    if (playerLevel < numberLevel) {
        Show(redSphere, greenSphere);
        Show(redTextBg, greenTextBg);
    } else {
        Show(greenSphere, redSphere);
        Show(greenTextBg, redTextBg);
    }
}

void EnemyBase::OnInteractedWithPlayer(PlayerManager& playerManager, bool atPlayerFront) {
    if (GetGameObject().IsDestroying()) return;
    // The player may be gone after the hit, so it is held by a Ref and asked for again; the
    // comparison then uses the level the player has once the hit is done.
    Engine::Ref<PlayerManager> player(&playerManager);
    playerManager.OnBallHit(numberLevel, damageAmount, atPlayerFront);
    if (PlayerManager* after = player.Get()) {
        if (numberLevel < after->NumberLevel()) Engine::Destroy(&GetGameObject());
    }
}

void EnemyBase::Die() {
    Engine::Ref<Engine::GameObject> self(&GetGameObject());
    IBallScaleHandler* scale = ballScaleHandler.Get();
    if (!scale) {
        Engine::Destroy(&GetGameObject());
        return;
    }
    // The shrink finishes later and the object may be gone by then, so the callback holds a Ref to
    // it instead of this.
    scale->SetUnboundScaleByTime(0.0f, 0.4f, [self] {
        if (Engine::GameObject* go = self.Get()) Engine::Destroy(go);
    });
}

void EnemyBase::OnDisable() {
    playerLevelLink.Disconnect();
}

}  // namespace Game
