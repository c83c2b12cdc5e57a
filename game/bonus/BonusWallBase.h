#pragma once

#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplinePositioner.h"

namespace Game {

class BonusCubeBase;
class BonusManager;
class BonusPlayerDetection;

// A numbered wall of the bonus section: placed on the bonus spline by distance, inactive until the
// ball enters the section, and deciding exactly once whether the ball gets through.
class BonusWallBase : public Engine::Component {
public:
    // Authored.
    Engine::Ref<Engine::Collider> myCollider;
    std::vector<Engine::Ref<Engine::ParticleSystem>> successParticleList;
    std::vector<Engine::Ref<Engine::ParticleSystem>> highScoreParticleList;
    bool hasAdditionalGravity = false;
    float additionalGravityForce = 0.0f;

    // Set up by Initialize.
    Engine::Ref<Engine::SplinePositioner> SplinePositioner;
    Engine::Ref<BonusPlayerDetection> PlayerDetector;
    Engine::Ref<Game::BonusManager> BonusManager;
    int WallNumber = 0;
    int WallNumberVariable() const { return WallNumber; }
    int WallOrder = 0;
    int MaxWallNumber = 0;
    bool IsWallActive = false;
    bool IsBonusWall = false;

    Engine::Event<BonusWallBase&, bool> onPlayerHit;

    virtual void Initialize(Game::BonusManager& bonusManager, Engine::SplineComputer& splineComputer,
                            float distance, int wallNumber, const Engine::Color& color, int wallOrder,
                            bool isBonus, bool isFirst);
    virtual void SetRemoteVariables() {}
    virtual void SubscribePlayerDetector();
    virtual void SetSplineAndPosition(Engine::SplineComputer& splineComputer, float distance);
    virtual void SetDistance(float distance);
    virtual void SetPlaceHolderObject(const Engine::Color& /*color*/) {}
    virtual void RemoveQueuedCubes();
    virtual void RemoveCubeOnList(BonusCubeBase* cube);
    virtual void SuccessfulMigration();
    virtual void FailedMigration();
    virtual bool CheckSuccessMigration();
    virtual void AddAdditionalGravity();
    virtual void ActivateWall();
    virtual void PlayHighScoreParticle();
    virtual void JobDone();
    virtual void FireOnUpdate();
    virtual void FireOnPlayerDetect(bool atPlayerFront);
    virtual void FireOnPlayerEnter(bool atPlayerFront);

    // Whether the ball's touch has been decided (let through or stopped); a wall decides once.
    bool IsDecided() const { return decided; }
    const std::vector<Engine::Ref<BonusCubeBase>>& BonusCubeList() const { return bonusCubeList; }
    float Distance() const;

protected:
    void OnDisable() override;
    static bool InBonus();

    // Calls f on each cube of the list as it is now: a cube's clean-up changes the lists, so it
    // walks a copy, kept in storage of the wall's own from one call to the next.
    template <class F>
    void ForEachCubeAsNow(F&& f) {
        if (snapshotInUse) {  // called again from within a walk: that walk's copy stays as it is
            const auto cubes = bonusCubeList;
            for (const auto& ref : cubes) f(ref);
            return;
        }
        snapshotInUse = true;
        cubeSnapshot.assign(bonusCubeList.begin(), bonusCubeList.end());
        for (const auto& ref : cubeSnapshot) f(ref);
        cubeSnapshot.clear();
        snapshotInUse = false;
    }
    // Once the cubes are made: room for every cube in the removal queue and the walk's copy, so
    // hitting and clearing the wall asks the heap nothing.
    void ReserveForCubes() {
        removedCubeQueue.reserve(bonusCubeList.size());
        cubeSnapshot.reserve(bonusCubeList.size());
    }

    std::vector<Engine::Ref<BonusCubeBase>> bonusCubeList;
    std::vector<BonusCubeBase*> removedCubeQueue;
    std::vector<Engine::Ref<BonusCubeBase>> cubeSnapshot;
    bool snapshotInUse = false;
    Engine::Subscriptions detectorLinks;
    Engine::ScopedConnection managerUpdateLink;
    Engine::ScopedConnection playerEnterLink;
    bool decided = false;
};

}  // namespace Game
