#include "game/level/LevelTextHolder.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace Game {

void LevelTextHolder::Awake() {
    if (!holderTransform) holderTransform = &GetTransform();
    initialScale = holderTransform->LocalScale();
}

void LevelTextHolder::PlayCollectAnimation() {
    Engine::Transform* t = holderTransform.Get();
    if (!t) return;
    impulseTween.Kill(false);  // its end starts a recovery ...
    recoveryTween.Kill(true);  // ... which snaps to the rest scale here
    Engine::Ref<LevelTextHolder> self(this);
    impulseTween =
        Engine::Tweens::DoScale(*t, initialScale + Engine::Vec3(PulseGrowth), PulseDuration).OnKill([self] {
            if (LevelTextHolder* holder = self.Get()) holder->StartRecovery();
        });
}

void LevelTextHolder::StartRecovery() {
    Engine::Transform* t = holderTransform.Get();
    if (tearingDown || IsDestroying() || !t || t->GetGameObject().IsDestroying()) return;
    recoveryTween = Engine::Tweens::DoScale(*t, initialScale, PulseDuration);
}

void LevelTextHolder::OnDisable() {
    // Going away: stop both without the recovery the impulse's end would start.
    tearingDown = true;
    recoveryTween.Kill(false);
    impulseTween.Kill(false);  // its kill would otherwise start a fresh recovery
    tearingDown = false;
}

}  // namespace Game
