#include "game/level/RoadManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/analytics/EventKeys.h"
#include "game/analytics/PublisherEvents.h"
#include "game/core/GameStateHandler.h"
#include "game/player/BallSettingsAssets.h"
#include "game/player/PlayerHolder.h"
#include "game/player/PlayerManager.h"

namespace Game {

namespace {

// A world point in the space an object's local position is written in (its parent's).
Engine::Vec3 InParentSpace(const Engine::Transform& t, const Engine::Vec3& world) {
    const Engine::Transform* parent = t.Parent();
    return parent ? parent->InverseTransformPoint(world) : world;
}

}  // namespace

Engine::Ref<RoadManager>& RoadManager::InstanceRef() {
    static Engine::Ref<RoadManager> instance;
    return instance;
}

RoadManager* RoadManager::Instance() {
    Engine::Ref<RoadManager>& ref = InstanceRef();
    if (RoadManager* current = ref.Get(); current && !current->IsDestroying()) return current;
    Engine::World* world = Engine::World::TryCurrent();
    RoadManager* found = world ? world->Find<RoadManager>() : nullptr;
    ref = found;
    return found;
}

PlayerManager* RoadManager::Player() const {
    PlayerManager* p = playerManager.Get();
    return p && !p->IsDestroying() ? p : nullptr;
}

void RoadManager::Awake() {
    PlayerHolder* holder = PlayerHolder::Instance();
    if (!holder) {
        if (Engine::World* world = Engine::World::TryCurrent()) holder = world->Find<PlayerHolder>();
    }
    playerHolder = holder;
    if (!holder) return;
    // The ball may be created before or after this manager wakes.
    playerCreatedLink = holder->CallWhenPlayerExists([this](PlayerManager& player) {
        playerManager = &player;
        if (PlayerHolder* h = playerHolder.Get()) playerFollower = h->Follower();
    });
}

void RoadManager::Start() {
    if (!playerBallSettings)
        playerBallSettings =
            BallSettingsAssets::BallSettingsOrDefault(BallSettingsAssets::DefaultBallSettings, true);
    transitionsEnabled = !roadTransitions.empty();
    if (transitionsEnabled) {
        currentTransition = roadTransitions.front();
        hasCurrentTransition = true;
        currentComputer = currentTransition.fromComputer;
        // The ball's own spline is where it is: a list that does not open with a branch off the
        // main road must not make the ball look as if it were on that branch's source already.
        if (Engine::SplineFollower* f = playerFollower.Get(); f && f->GetSpline())
            currentComputer = f->GetSpline();
    }
}

void RoadManager::OnDestroy() {
    playerCreatedLink.Disconnect();
    if (InstanceRef().Get() == this) InstanceRef().Reset();
}

bool RoadManager::Usable(const Engine::SplineComputer* spline) {
    return spline && spline->IsActiveAndEnabled() && !spline->IsDestroying();
}

void RoadManager::Update() {
    if (!transitionsEnabled) return;
    VantorCore::GameStateHandler* state = VantorCore::GameStateHandler::Instance();
    if (!state || state->CurrentState() != VantorCore::GameState::InGame) return;
    // In list order, each against the spline the ball is on now: a branch taken here makes the
    // branches leaving its target eligible later in the same pass.
    for (size_t i = 0; i < roadTransitions.size(); ++i) {
        const RoadTransition& t = roadTransitions[i];
        if (!Usable(t.FromComputer()) || !Usable(t.ToComputer())) continue;
        if (t.FromComputer() != currentComputer.Get()) continue;
        CheckTransition(t);
    }
}

bool RoadManager::CheckTransition(const RoadTransition& t) {
    PlayerManager* player = Player();
    Engine::SplineFollower* follower = playerFollower.Get();
    if (!player || !follower) return false;
    Engine::SplineComputer* spline = follower->GetSpline();
    Engine::SplineComputer* target = t.ToComputer();
    if (!spline || !target) return false;

    const double p = follower->GetPercent();
    const double playerMetres = spline->CalculateLength(0.0, p);
    const double beginMetres = spline->CalculateLength(0.0, t.TransitionBeginPercent());

    Engine::Transform& ball = player->GetTransform();
    Engine::Transform* cameraTarget = player->CameraTarget();
    const Engine::Vec3 ballWorld = ball.Position();
    const Engine::Vec3 cameraWorld = cameraTarget ? cameraTarget->Position() : Engine::Vec3(0.0f);
    const float x = ball.LocalPosition().x;

    if (!t.SideTestPasses(x) || !t.DistanceTestPasses(p, playerMetres, beginMetres)) return false;

    OnRoadTransitionStarted.Invoke();
    // The bonus section can be entered only from the main road.
    player->SetReadyForBonus(!t.ToSideRoad());
    if (t.ToSideRoad()) PublisherEvents::VantorEvent(GenericEventKeys::SideRoadEnter, std::nullopt, false);
    if (playerBallSettings)
        player->ApplyBonusSpeed(t.ToSideRoad() ? playerBallSettings->BallSideSpeed()
                                               : playerBallSettings->BallMoveSpeed());

    currentComputer = t.toComputer;
    const double projected = target->Project(ballWorld).percent;
    follower->SetSpline(target, projected);
    follower->Rebuild();

    // The ball stays where it was in the world, then within the new road's bound.
    Engine::Vec3 a = InParentSpace(ball, ballWorld);
    a.x = std::clamp(a.x, -t.ToXBound(), t.ToXBound());
    ball.SetLocalPosition(a);
    if (cameraTarget) {
        Engine::Vec3 b = InParentSpace(*cameraTarget, cameraWorld);
        b.x = std::clamp(b.x, -CameraTargetBound, CameraTargetBound);
        cameraTarget->SetLocalPosition(b);
    }
    player->SetNewBounds(t.ToXBound());

    OnRoadTransitionEnded.Invoke(ball.LocalPosition());
    return true;
}

}  // namespace Game
