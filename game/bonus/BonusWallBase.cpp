/*
 * Runs a wall from set-up through activation and one decision to clean-up. Initialize ties it to
 * the manager's updates and the detector's signals, but the detector stays off until ActivateWall.
 * A contact reaches FireOnPlayerEnter, which asks CheckSuccessMigration and then runs
 * SuccessfulMigration or FailedMigration; both report through onPlayerHit. Cubes to be removed
 * wait in removedCubeQueue for the next update, so the cube list does not change under a loop that
 * is walking it.
 */
#include "game/bonus/BonusWallBase.h"

#include <algorithm>

#include "game/bonus/BonusCubeBase.h"
#include "game/bonus/BonusManager.h"
#include "game/bonus/BonusPlayerDetection.h"
#include "game/core/GameStateHandler.h"
#include "game/player/PlayerManager.h"
#include "game/presentation/effects/PlayFx.h"

namespace Game {

bool BonusWallBase::InBonus() {
    VantorCore::GameStateHandler* state = VantorCore::GameStateHandler::Instance();
    return state && state->CurrentState() == VantorCore::GameState::Bonus;
}

void BonusWallBase::Initialize(Game::BonusManager& bonusManager, Engine::SplineComputer& splineComputer,
                               float distance, int wallNumber, const Engine::Color& color, int wallOrder,
                               bool isBonus, bool /*isFirst*/) {
    bonusCubeList.clear();
    removedCubeQueue.clear();
    // These fields are filled before the virtual calls below, because a subclass's versions of
    // those steps may read them.
    BonusManager = &bonusManager;
    WallNumber = wallNumber;
    WallOrder = wallOrder;
    IsBonusWall = isBonus;
    MaxWallNumber = bonusManager.MaxWallCount();
    SetRemoteVariables();
    SetSplineAndPosition(splineComputer, distance);
    SubscribePlayerDetector();
    SetPlaceHolderObject(color);
    managerUpdateLink.Disconnect();
    managerUpdateLink = bonusManager.OnUpdate.Connect([this] { FireOnUpdate(); });
}

void BonusWallBase::SubscribePlayerDetector() {
    PlayerDetector = GetComponent<BonusPlayerDetection>();
    BonusPlayerDetection* detector = PlayerDetector.Get();
    if (!detector) return;
    // Off until ActivateWall, which switches on the detector stored in PlayerDetector.
    detector->SetEnabled(false);
    detectorLinks.Clear();
    detectorLinks += detector->OnFarAway.Connect([this] { JobDone(); });
    detectorLinks += detector->OnDistanceComplete.Connect([this](bool front) { FireOnPlayerDetect(front); });
    playerEnterLink.Disconnect();
    playerEnterLink = detector->OnCollisionEnterEvent.Connect([this](bool front) { FireOnPlayerEnter(front); });
}

void BonusWallBase::SetSplineAndPosition(Engine::SplineComputer& splineComputer, float distance) {
    SplinePositioner = GetComponent<Engine::SplinePositioner>();
    Engine::SplinePositioner* p = SplinePositioner.Get();
    if (!p) return;
    p->SetSpline(&splineComputer);
    p->SetMode(Engine::SplinePositioner::Mode::Distance);
    p->Rebuild();
    // The distance goes in last, once the spline and the mode that give it its meaning are in
    // place.
    p->SetDistance(distance);
}

void BonusWallBase::SetDistance(float distance) {
    Engine::SplinePositioner* p = SplinePositioner.Get();
    if (!p) return;
    p->SetMode(Engine::SplinePositioner::Mode::Distance);
    p->Rebuild();
    p->SetDistance(distance);
}

float BonusWallBase::Distance() const {
    Engine::SplinePositioner* p = SplinePositioner.Get();
    return p ? static_cast<float>(p->GetDistance()) : 0.0f;
}

void BonusWallBase::RemoveQueuedCubes() {
    // Queued pointers are compared but not followed, so a cube may already be gone by now; the
    // same pass drops references that have become empty.
    for (BonusCubeBase* cube : removedCubeQueue)
        std::erase_if(bonusCubeList, [cube](const Engine::Ref<BonusCubeBase>& r) { return !r || r.Get() == cube; });
    removedCubeQueue.clear();
}

void BonusWallBase::RemoveCubeOnList(BonusCubeBase* cube) {
    // A cube may report itself more than once before the next update; the search keeps one entry
    // for it, so the queue cannot outgrow the cube list it was reserved for.
    if (std::find(removedCubeQueue.begin(), removedCubeQueue.end(), cube) == removedCubeQueue.end())
        removedCubeQueue.push_back(cube);
}

void BonusWallBase::SuccessfulMigration() {
    PlayFx::BonusWall();
    for (auto& ref : successParticleList)
        if (Engine::ParticleSystem* ps = ref.Get()) ps->Play(true);
    onPlayerHit.Invoke(*this, true);
}

void BonusWallBase::FailedMigration() {
    PlayFx::BonusWallFail();
    if (PlayerManager* player = PlayerManager::Instance()) player->OnBonusWallHit();
    onPlayerHit.Invoke(*this, false);
}

bool BonusWallBase::CheckSuccessMigration() {
    Game::BonusManager* m = BonusManager.Get();
    // An equal level passes, and without a manager the ball is stopped.
    return m && m->PlayerLevelNumber() >= WallNumber;
}

void BonusWallBase::AddAdditionalGravity() {
    if (!hasAdditionalGravity) return;
    for (auto& ref : bonusCubeList)
        if (BonusCubeBase* cube = ref.Get(); cube && !cube->IsDestroying()) cube->AdditionalGravity(additionalGravityForce);
}

void BonusWallBase::ActivateWall() {
    if (IsWallActive) return;
    if (BonusPlayerDetection* detector = PlayerDetector.Get()) detector->SetEnabled(true);
    IsWallActive = true;
}

void BonusWallBase::PlayHighScoreParticle() {
    for (auto& ref : highScoreParticleList)
        if (Engine::ParticleSystem* ps = ref.Get()) ps->Play(true);
}

void BonusWallBase::JobDone() {
    // A block's clean-up queues itself on the list: the walk goes over the list as it is now.
    ForEachCubeAsNow([](const Engine::Ref<BonusCubeBase>& ref) {
        if (BonusCubeBase* cube = ref.Get(); cube && !cube->IsDestroying()) cube->ReturnToThePool();
    });
}

void BonusWallBase::FireOnUpdate() {
    // Until activation, queued cubes stay queued and no extra gravity is applied. Afterwards the
    // queue is emptied first, so removed cubes get no more force.
    if (!IsWallActive) return;
    if (!removedCubeQueue.empty()) RemoveQueuedCubes();
    AddAdditionalGravity();
}

void BonusWallBase::FireOnPlayerDetect(bool /*atPlayerFront*/) {
    if (!InBonus()) return;
    Game::BonusManager* m = BonusManager.Get();
    // A ball at level 4 nearing wall 5 leaves the cubes as they are; at level 5 their collision is
    // opened ahead of the contact.
    if (!m || m->PlayerLevelNumber() < WallNumber) return;
    for (auto& ref : bonusCubeList)
        if (BonusCubeBase* cube = ref.Get()) cube->OpenCubeCollision();
}

void BonusWallBase::FireOnPlayerEnter(bool /*atPlayerFront*/) {
    if (!InBonus() || decided) return;
    // Set before any outcome code runs, so a second touch raised from within it returns at the
    // check above.
    decided = true;
    if (Engine::Collider* c = myCollider.Get()) c->SetEnabled(false);
    if (CheckSuccessMigration())
        SuccessfulMigration();
    else
        FailedMigration();
    playerEnterLink.Disconnect();
}

void BonusWallBase::OnDisable() {
    // Listeners are lost when the wall is disabled. Initialize makes the detector links again, but
    // whoever listens to onPlayerHit has to connect anew.
    onPlayerHit.Clear();
    detectorLinks.Clear();
}

}  // namespace Game
