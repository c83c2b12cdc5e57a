#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/player/IParticleManager.h"
#include "game/presentation/effects/EffectPool.h"
#include "game/presentation/effects/ParticleContainer.h"

namespace Game {

// The player ball's named particle effects, spawned under `particleRoot` from the particle table.
// The ones nobody keeps (CreateParticles: pickups, eats, hits) come from a pool, with a few copies
// of the collect, eat and damage effects made ahead at Start, so a run's pickups and hits build
// nothing; the ones handed out (CreateAndGetParticles) are new copies their taker destroys.
class ParticleManager final : public Engine::Component, public IParticleManager {
public:
    static constexpr const char* DefaultParticle = "Default";
    static constexpr const char* EatParticle = "EatParticle";
    static constexpr const char* LevelUpParticle = "LevelUpParticle";
    static constexpr const char* FinishBonusParticle = "FinishBonusParticle";
    static constexpr const char* BonusBallPower = "BonusBallPower";
    static constexpr float MinMappedScale = 0.7f;
    static constexpr float MaxMappedScale = 1.2f;
    // Copies made at Start, about as many as a run plays at once: a row of gems taken a few
    // frames apart keeps six collect effects going (the shipped levels never need more); eats
    // and hits come further apart.
    static constexpr int PrewarmedCollectCopies = 6;
    static constexpr int PrewarmedHitCopies = 4;

    // Parent of spawned effects; the manager's own transform when unset.
    Engine::Ref<Engine::Transform> particleRoot;

    using LevelRangeSource = std::function<std::optional<std::pair<float, float>>()>;
    // The running level's player-level range (MinPlayerLevel, MaxPlayerLevel), none when no level
    // is loaded. Read at each scale mapping, so the random phase's raise of the maximum counts.
    static std::optional<std::pair<float, float>> RunningLevelRange();
    // Where the scale mapping takes the level's range from: RunningLevelRange unless replaced.
    // Unset, or answering none, the range reads as (0, 0).
    static LevelRangeSource LevelRange;

    const std::string& CollectableCollectParticle() const override { return collectableCollectParticle; }
    const std::string& DamageParticle() const { return damageParticle; }
    const std::string& SpeedParticle() const { return speedParticle; }
    void SetCollectableCollectParticle(std::string name) { collectableCollectParticle = std::move(name); }

    void CreateParticles(const std::string& particleName) override;
    std::vector<Engine::Ref<Engine::ParticleSystem>> CreateAndGetParticles(
        const std::string& particleName) override;
    float GetMappedParticleScale(int currentNumberLevel, float outMin, float outMax) override;

    // The table in use; taken from the game manager's resources (or the shipped table) before the
    // first frame unless set earlier.
    void SetParticleContainer(std::shared_ptr<ParticleContainer> container) {
        particleContainer = std::move(container);
    }
    const std::shared_ptr<ParticleContainer>& Container() const { return particleContainer; }
    const EffectPool& Pool() const { return pool; }

protected:
    // Takes the camera and the table, and follows the worn costume's collect effect (the
    // subscription is dropped when the manager is disabled).
    void Start() override;
    // Effects still playing finish and remove themselves; the pooled ones at rest go.
    void OnDestroy() override;

private:
    Engine::Transform& Root();
    void Prewarm(const std::string& particleName, int copies);

    std::shared_ptr<ParticleContainer> particleContainer;
    Engine::Ref<Engine::Transform> cameraTransform;
    EffectPool pool;
    // Inactive, under the manager: where copies made ahead sleep until first used.
    Engine::Ref<Engine::GameObject> poolHolder;
    std::string collectableCollectParticle = "BlueCollectable";
    std::string damageParticle = "DamageParticle";
    std::string speedParticle = "SpeedParticle";
};

}  // namespace Game
