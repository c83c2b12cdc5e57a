/*
 * Plays the ball's hit clip through the animator and moves its visual root with tweens for the
 * podium and the end of the run. Awake switches the animator off and records where the root rests,
 * which PlayBonusEndAnimation later uses as its landing point. The podium jump finishes by
 * attaching the root to the podium, while the looping end tweens run until OnDisable kills them.
 */
#include "game/player/PlayerAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "game/core/GameStateHandler.h"
#include "game/player/BallLocomotion.h"
#include "game/player/IBonusEndPodium.h"

namespace Game {

void PlayerAnimation::Awake() {
    // The animator stays off until the first hit, so the idle pose is the game's, not a clip's.
    if (auto* a = myAnimator.Get()) a->SetEnabled(false);
    if (auto* state = VantorCore::GameStateHandler::Instance())
        lifetimeLinks += state->OnGameStateChanged.Connect([this](VantorCore::GameState s) { IdleAnimation(s); });
    // Taken once, in local space. Without a root at this moment the rest position stays at zero.
    if (auto* root = animationRoot.Get()) restPosition = root->LocalPosition();
}

void PlayerAnimation::OnDisable() {
    // Both tweens are set to 9999 loops, so they would go on moving the root of a disabled ball.
    idleJumpTween.Kill();
    idleRotateTween.Kill();
}

void PlayerAnimation::PlayHitAnimation() {
    Engine::Animator* a = myAnimator.Get();
    if (!a) return;
    // Awake left the animator off, so the first hit has to switch it on before a state can play.
    if (!a->Enabled()) a->SetEnabled(true);
    a->CrossFade(HitState, 0.0f);
}

void PlayerAnimation::PlayBonusPlatformAnimation(IBonusEndPodium* bonusEndPodium) {
    Engine::Transform* root = animationRoot.Get();
    if (!root || !bonusEndPodium) return;  // the default bonus variant ends without a podium
    Engine::Transform* target = bonusEndPodium->PodiumInteractionTransform();
    if (!target) return;
    Engine::Ref<Engine::Transform> targetRef = target;
    // The raw interface pointer cannot tell whether the podium still exists when the jump lands,
    // so its component is watched instead. The flag separates a podium that was destroyed from one
    // that never was a component; both give an empty reference.
    Engine::Ref<Engine::Component> podiumComponent = dynamic_cast<Engine::Component*>(bonusEndPodium);
    const bool podiumIsComponent = podiumComponent.Get() != nullptr;
    podiumJumpTween = Engine::Tweens::DoJump(*root, target->Position(), 4.0f, 1, 0.7f)
                          .SetEase(Engine::Ease::OutFlash)
                          .OnComplete([this, targetRef, podiumComponent, podiumIsComponent, bonusEndPodium] {
                              Engine::Transform* r = animationRoot.Get();
                              Engine::Transform* t = targetRef.Get();
                              if (!r || !t) return;
                              // Attaching needs only the target transform, so it happens before
                              // the podium itself is checked.
                              r->SetParent(t, true);
                              if (podiumIsComponent && !podiumComponent) return;  // the podium went away
                              bonusEndPodium->PlayPodiumAnimation();
                          });
}

void PlayerAnimation::PlayBonusEndAnimation() {
    // A repeated call leaves the running loops alone instead of starting a second pair on the same
    // root.
    if (IdleTweensActive()) return;
    Engine::Transform* root = animationRoot.Get();
    if (!root) return;
    idleJumpTween = Engine::Tweens::DoLocalJump(*root, restPosition, 1.0f, 1, 3.0f)
                        .SetEase(Engine::Ease::InOutBounce)
                        .SetLoops(9999);
    // LocalAxisAdd makes the 360 degrees a turn added to the current rotation, not an angle to
    // reach.
    idleRotateTween = Engine::Tweens::DoLocalRotate(*root, Engine::Vec3(0.0f, 360.0f, 0.0f), 1.0f,
                                                    Engine::RotateMode::LocalAxisAdd)
                          .SetEase(Engine::Ease::Flash)
                          .SetLoops(9999);
}

}  // namespace Game

namespace Game {
void PlayerAnimation::SetBallLocomotion(BallLocomotion* locomotion) { ballLocomotion = locomotion; }
}  // namespace Game
