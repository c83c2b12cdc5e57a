/*
 * Places, paints and breaks one block of an alternative wall. The ball's trigger contact goes to
 * PlayerBallHit, which breaks the block if the ball may pass and then raises OnPlayerHit;
 * BonusWallHit breaks it unconditionally and raises nothing. Both use Break, which needs the wall
 * given to Initialize in order to unregister the block.
 */
#include "game/bonus/BonusBreakable.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/bonus/BonusPaint.h"
#include "game/bonus/BonusPlayerRecognition.h"
#include "game/bonus/BonusWallBase.h"
#include "game/player/PlayerManager.h"

namespace Game {

void BonusBreakable::Initialize(float x, Engine::Transform& parent, BonusWallBase& owner, float cubeScale,
                                bool isBonus) {
    wall = &owner;
    body = GetComponent<Engine::Rigidbody>();
    Engine::Transform& t = GetTransform();
    t.SetParent(&parent, false);
    t.SetLocalPosition(Engine::Vec3(x, 0, 0));  // every row stands on the road
    t.SetLocalRotation(Engine::Quat(1, 0, 0, 0));
    if (Engine::Transform* model = modelRoot.Get()) model->SetLocalScale(Engine::Vec3(cubeScale, 2.5f, cubeScale));
    if (Engine::WorldLabel* label = myText.Get()) {
        Engine::Transform& lt = label->GetTransform();
        const Engine::Vec3 p = lt.LocalPosition();
        // With cubeScale 2 the label sits at height 1 and moves 1 towards negative z. The shift
        // starts from the label's current z, so a second Initialize would add to it.
        lt.SetLocalPosition(Engine::Vec3(p.x, cubeScale * 0.5f, p.z - cubeScale * 0.5f));
        label->text = std::to_string(owner.WallNumber);
        lt.SetLocalScale(Engine::Vec3(1));
    }
    // The coin stands on the block's front edge: seen from behind the ball, a coin in the middle of
    // the top would cover the numbers of the wall behind.
    if (Engine::GameObject* money = moneyObject.Get())
        money->GetTransform().SetLocalPosition(Engine::Vec3(0, 2.98f, -cubeScale * 0.5f + 0.2f));
    // This only closes OnTriggerEnter; BonusWallHit does not test isDone and can still break the
    // block.
    if (isBonus) isDone = true;  // a powered wall breaks as a whole, not block by block
}

void BonusBreakable::SetColor(const Engine::Color& color, const Engine::Color& breakColor) {
    PaintPiece(myRenderer.Get(), color);
    PaintPiece(myBreakParticleRenderer.Get(), breakColor);
}

void BonusBreakable::OnTriggerEnter(Engine::Collider& other) {
    if (isDone || IsDestroying() || !IsPlayerBonusCollider(other)) return;
    PlayerBallHit(true);
}

void BonusBreakable::PlayMoved(std::vector<Engine::Ref<Engine::ParticleSystem>>& list) {
    BonusWallBase* w = wall.Get();
    for (auto& ref : list) {
        Engine::ParticleSystem* ps = ref.Get();
        if (!ps) continue;
        // The effects move under the wall because Break deactivates and destroys this object, and
        // effects left beneath it would vanish with it.
        if (w) ps->GetTransform().SetParent(&w->GetTransform(), true);
        ps->Play(true);
    }
}

void BonusBreakable::Break() {
    PlayMoved(successParticle);
    if (Engine::GameObject* money = moneyObject.Get()) money->SetActive(false);
    if (Engine::WorldLabel* label = myText.Get()) label->GetGameObject().SetActive(false);
    if (BonusWallBase* w = wall.Get()) w->RemoveCubeOnList(this);
    GetGameObject().SetActive(false);
    Engine::Destroy(&GetGameObject());
}

void BonusBreakable::PlayerBallHit(bool success) {
    // Set first, so that a further contact with the same block is ignored.
    isDone = success;
    PlayMoved(breakParticleList);
    PlayerManager* player = PlayerManager::Instance();
    BonusWallBase* w = wall.Get();
    // A ball of 12 breaks walls numbered 12 or less, and a single shield breaks a wall of whatever
    // number. The event comes after Break and carries the argument, not whether the block broke.
    if (player && w && (player->NumberLevel() >= w->WallNumber || player->ShieldCount() > 0)) Break();
    OnPlayerHit.Invoke(success);
}

void BonusBreakable::BonusWallHit() {
    // A block already being destroyed must not play its effects and leave the wall's list a second
    // time.
    if (IsDestroying()) return;
    PlayMoved(breakParticleList);
    Break();
}

// Only shuts out further touches; the object itself stays, unlike a BonusCube, which is destroyed
// here.
void BonusBreakable::ReturnToThePool() { isDone = true; }

}  // namespace Game
