/*
 * Plays named effects from the particle table at a root transform. Start settles the table,
 * follows the worn costume's collect effect and prewarms the effects used most in a run, so it has
 * to run before names can be found unless a table was set already. CreateParticles then draws
 * copies from the pool, while CreateAndGetParticles builds new ones and hands their systems to the
 * caller. OnDestroy releases the pool. Separately, GetMappedParticleScale turns a level number
 * into a particle scale using the range of the running level.
 */
#include "game/presentation/effects/ParticleManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/core/GeneralHelper.h"
#include "game/core/IGameFlow.h"
#include "game/core/Singleton.h"
#include "game/economy/Formulas.h"
#include "game/level/Level.h"
#include "game/presentation/effects/EffectLifetime.h"
#include "game/presentation/effects/FxDebug.h"
#include "game/presentation/effects/ICostumeParticleSource.h"
#include "game/presentation/effects/ParticleTable.h"
#include "game/remote/ResourceContainer.h"

namespace Game {

namespace {

// The integer part of an authored level, kept inside the int32 range.
int32_t IntegerPart(float v) {
    // Converting NaN, infinity or an out-of-range value to an integer is undefined, hence this
    // test and the clamp. The clamp works in double because float cannot hold the largest int32
    // exactly. 12.9 gives 12 and -3.7 gives -3.
    if (!std::isfinite(v)) return 0;
    const double t = std::trunc(static_cast<double>(v));
    return static_cast<int32_t>(std::clamp(t, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

}  // namespace

// Replaceable source of the level range; GetMappedParticleScale also copes with it being null or
// returning nothing.
ParticleManager::LevelRangeSource ParticleManager::LevelRange = &ParticleManager::RunningLevelRange;

std::optional<std::pair<float, float>> ParticleManager::RunningLevelRange() {
    const Level* level = VantorCore::Singleton::GetSceneObject<Level>();
    if (!level) return std::nullopt;
    return std::pair<float, float>(level->MinPlayerLevel(), level->MaxPlayerLevel());
}

Engine::Transform& ParticleManager::Root() {
    if (Engine::Transform* t = particleRoot.Get()) return *t;
    return GetTransform();
}

void ParticleManager::Start() {
    if (Engine::Camera* cam = Engine::Camera::Main()) cameraTransform = &cam->GetTransform();
    // A table set beforehand wins, then the one in the game's resources, then the shipped one.
    if (!particleContainer) {
        if (auto* gm = IGameFlow::Find()) {
            const auto& resources = gm->ResourceContainer();
            if (resources && resources->particleContainer) particleContainer = resources->particleContainer;
        }
    }
    if (!particleContainer) particleContainer = ParticleTable::Shipped();

    Engine::World* world = Engine::World::TryCurrent();
    if (auto* costumes = world ? world->Find<ICostumeParticleSource>() : nullptr) {
        subscriptions += costumes->OnChangeCurrentCostumeParticle().Connect(
            [this](const std::string& name) { collectableCollectParticle = name; });
        const std::string current = costumes->CurrentCollectableCollectParticle();
        // An empty name means that no costume names an effect, so the value already in the field
        // stays.
        if (!current.empty()) collectableCollectParticle = current;
    }
    // Comes last because it needs both the table and the costume's effect name settled above.
    Prewarm(collectableCollectParticle, PrewarmedCollectCopies);
    Prewarm(EatParticle, PrewarmedHitCopies);
    Prewarm(damageParticle, PrewarmedHitCopies);
}

void ParticleManager::Prewarm(const std::string& particleName, int copies) {
    const Particle* def = particleContainer ? particleContainer->GetParticle(particleName) : nullptr;
    Engine::World* world = Engine::World::TryCurrent();
    if (!def || !world) return;
    // One holder serves all effects. It is switched off before any copy is built under it, as the
    // pool requires, so the copies sleep until first use.
    if (!poolHolder.Get()) {
        Engine::GameObject* holder = world->CreateObject("EffectPool", &GetTransform());
        holder->SetActive(false);
        poolHolder = holder;
    }
    for (const std::string& blueprint : def->blueprintList)
        pool.Prewarm(blueprint, copies, poolHolder->GetTransform());
}

void ParticleManager::OnDestroy() {
    pool.Release();
}

void ParticleManager::CreateParticles(const std::string& particleName) {
    const Particle* def = particleContainer ? particleContainer->GetParticle(particleName) : nullptr;
    if (!def) {
        FxDebugLog("This particle not found. " + particleName, FxDebugRed);
        return;
    }
    Engine::Transform& root = Root();
    for (const std::string& blueprint : def->blueprintList) {
        // Nobody keeps these: a pooled copy goes back to rest once played out.
        Engine::GameObject* go = pool.Spawn(blueprint, root);
        // One prefab that cannot be built does not stop the rest of the effect.
        if (!go) continue;
        Engine::Transform& t = go->GetTransform();
        if (def->checkCameraDir) {
            // Here the prefab's own position is replaced: the effect starts at the root and moves
            // the given fraction towards the camera. With a distance of 0.25 and the camera 8
            // units away it moves 2 units, and the offset is then added along world axes. Without
            // a camera only the offset applies.
            Engine::Vec3 pos = root.Position();
            if (const Engine::Transform* cam = cameraTransform.Get())
                pos = glm::mix(pos, cam->Position(), Engine::Clamp01(def->cameraDistance));
            t.SetPosition(pos + def->offset);
        } else {
            // Adding to the current position relies on the pool restoring the prefab's pose at
            // each Spawn; otherwise the offset would build up with every reuse.
            t.SetLocalPosition(t.LocalPosition() + def->offset);
        }
    }
}

std::vector<Engine::Ref<Engine::ParticleSystem>> ParticleManager::CreateAndGetParticles(
    const std::string& particleName) {
    std::vector<Engine::Ref<Engine::ParticleSystem>> created;
    const Particle* def = particleContainer ? particleContainer->GetParticle(particleName) : nullptr;
    if (!def) {
        FxDebugLog("This particle not found. " + particleName, FxDebugRed);
        return created;
    }
    Engine::Transform& root = Root();
    for (const std::string& blueprint : def->blueprintList) {
        // Built outside the pool, since the caller keeps references to the systems and a pooled
        // copy could be replayed for another effect meanwhile.
        Engine::GameObject* go = Engine::Instantiate(blueprint, &root);
        if (!go) continue;
        Engine::Transform& t = go->GetTransform();
        t.SetLocalPosition(t.LocalPosition() + def->offset);
        // A prefab without a system on its root still appears in the scene but adds nothing to the
        // result, so the list can be shorter than blueprintList.
        if (auto* ps = go->GetComponent<Engine::ParticleSystem>()) created.emplace_back(ps);
    }
    return created;
}

float ParticleManager::GetMappedParticleScale(int currentNumberLevel, float outMin, float outMax) {
    std::pair<float, float> range{0.0f, 0.0f};
    if (LevelRange) {
        if (auto r = LevelRange()) range = *r;
    }
    int32_t lo = GeneralHelper::ConvertToScaledScore(IntegerPart(range.first));
    int32_t hi = GeneralHelper::ConvertToScaledScore(IntegerPart(range.second));
    // Each end that comes out as zero is replaced on its own, the low one by 10 and the high one
    // by 100.
    if (lo == 0) lo = 10;
    if (hi == 0) hi = 100;
    double mapped;
    if (lo == hi) {
        // An empty range would divide by zero: a level at or past it maps to the top.
        mapped = currentNumberLevel >= lo ? outMax : outMin;
    } else {
        mapped = Formula1::Map(currentNumberLevel, lo, hi, outMin, outMax);
    }
    // Must precede the clamp, which would let NaN through. The final limits hold even when outMin
    // or outMax lies beyond them.
    if (!std::isfinite(mapped)) mapped = outMin;
    return std::clamp(static_cast<float>(mapped), MinMappedScale, MaxMappedScale);
}

}  // namespace Game
