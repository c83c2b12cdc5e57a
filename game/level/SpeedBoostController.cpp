#include "game/level/SpeedBoostController.h"

#include "engine/core/World.h"
#include "game/level/ILevelFx.h"
#include "game/player/PlayerManager.h"

namespace Game {

namespace {

// One running boost. It is counted down when its timer ends, and also if the timer never gets
// there (its world went away), so a lost boost cannot keep later boosts at the stacked factor.
class BoostTicket {
public:
    explicit BoostTicket(int32_t& counter) : counter(counter) {}
    BoostTicket(const BoostTicket&) = delete;
    BoostTicket& operator=(const BoostTicket&) = delete;
    ~BoostTicket() { Release(); }
    // Returns the boosts still running afterwards.
    int32_t Release() {
        if (held) {
            held = false;
            if (counter > 0) --counter;
        }
        return counter;
    }

private:
    int32_t& counter;
    bool held = true;
};

}  // namespace

void SpeedBoostController::Awake() {
    if (PlayerDetector* detector = playerDetector.Get()) {
        detectorLink = detector->OnTriggerEnterEvent.Connect(
            [this](PlayerManager& player, bool) { OnPlayerContact(player); });
    }
}

void SpeedBoostController::OnPlayerContact(PlayerManager& playerManager) {
    if (used) return;
    used = true;
    LevelFx::SpeedBoost();
    detectorLink.Disconnect();

    const int32_t running = boosterCount;
    boosterCount = running + 1;
    const float factor = running == 0 ? FirstBoostFactor : StackedBoostFactor;
    playerManager.ApplyBonusSpeed(factor * playerManager.GetSpeed());
    std::vector<Engine::Ref<Engine::ParticleSystem>> particles = playerManager.CreateAndGetSpeedParticle();

    // The timer belongs to the world, not to the pad: the boost runs out even after the pad (or its
    // level) is gone.
    Engine::World::Current().Routines().Start(
        ExpireBoost(duration, Engine::Ref<PlayerManager>(&playerManager), std::move(particles)));
}

Engine::Routine SpeedBoostController::ExpireBoost(
    float seconds, Engine::Ref<PlayerManager> player,
    std::vector<Engine::Ref<Engine::ParticleSystem>> particles) {
    BoostTicket ticket(boosterCount);
    co_await Engine::WaitForSecondsRealtime{seconds};
    const int32_t stillRunning = ticket.Release();
    // Only the ball that was boosted, still alive and still on the road, gets its cruising speed
    // back; the bonus section sets its own speed.
    PlayerManager* ball = player.Get();
    if (stillRunning == 0 && ball && !ball->IsDestroying() && ball->IsInPlay())
        ball->ApplyBonusSpeed(ball->GetDefaultSpeed());
    for (const auto& ref : particles) {
        Engine::ParticleSystem* ps = ref.Get();
        if (!ps) continue;
        ps->Stop(true);
        Engine::Destroy(&ps->GetGameObject());
    }
}

}  // namespace Game
