/*
 * Turns a level number into a ball size and applies it to the visible ball, its colliders and the
 * level label. Level changes go through the mapping and the clamp in SetScale, while timed scaling
 * writes the ball and main collider directly. Both paths store their result in currentScaleAmount,
 * so a tween starts from the size applied last.
 */
#include "game/player/BallScaleHandler.h"

#include "engine/tween/Tweens.h"
#include "game/player/BallScaleMapping.h"

namespace Game {

void BallScaleHandler::Start() { UseMappedValue(); }

void BallScaleHandler::OnDisable() {
    // A disabled ball stops shrinking; the tween's end action still runs, as for any kill.
    unboundScaleTween.Kill();
}

float BallScaleHandler::MinLevel() const { return BallScaleMapping::LevelMinPlayerLevel(); }
float BallScaleHandler::MaxLevel() const { return BallScaleMapping::LevelMaxPlayerLevel(); }

void BallScaleHandler::SetNumberLevel(int level) {
    numberLevel = level;
    UseMappedValue();
}

void BallScaleHandler::UseMappedValue() {
    const float lo = BallScaleMapping::BoundOr(MinLevel(), minLevel);
    const float hi = BallScaleMapping::BoundOr(MaxLevel(), maxLevel);
    SetScale(BallScaleMapping::MapToScaleAmount(numberLevel, lo, hi));
}

void BallScaleHandler::ApplyToBallAndMainCollider(float amount) {
    if (Engine::Transform* t = targetTransform.Get()) {
        t->SetLocalScale(Engine::Vec3(amount));
        t->SetLocalPosition(Engine::Vec3(0.0f, amount, 0.0f));  // the ball keeps standing on the road
    }
    if (Engine::SphereCollider* c = collider.Get()) {
        // Radius and centre height must stay equal: at 0.5 the sphere's lowest point is 0.5 - 0.5
        // = 0, and it is 0 at any other size too.
        c->SetRadius(amount);
        c->SetCenter(Engine::Vec3(0.0f, amount, 0.0f));
    }
}

void BallScaleHandler::SetScale(float amount) {
    const float a = BallScaleMapping::ClampScaleAmount(amount);
    currentScaleAmount = a;
    ApplyToBallAndMainCollider(a);
    for (const auto& ref : extraSphereColliders) {
        if (Engine::SphereCollider* c = ref.Get()) {
            c->SetRadius(a);
            c->SetCenter(Engine::Vec3(0.0f, a, 0.0f));
        }
    }
    // Has to follow the assignment of currentScaleAmount, since the label height is worked out
    // from it.
    SetLevelTextPositionByScaleValue();
}

void BallScaleHandler::SetLevelTextPositionByScaleValue() {
    if (Engine::Transform* label = levelTextHolder.Get())
        label->SetLocalPosition(
            Engine::Vec3(0.0f, currentScaleAmount * LabelHeightPerAmount + LabelHeightOffset, 0.0f));
}

void BallScaleHandler::SetUnboundScaleByTime(float targetScale, float duration, std::function<void()> killMethod) {
    // Killing the old tween runs its end action before the start size below is read, so a size set
    // by that action is where the new tween begins.
    unboundScaleTween.Kill();
    // Unclamped on purpose: this is how a ball shrinks to nothing. The extra colliders and the label
    // stay where they are.
    unboundScaleTween = Engine::Tweens::DoFloat(currentScaleAmount, targetScale, duration,
                                                [this](float v) {
                                                    currentScaleAmount = v;
                                                    ApplyToBallAndMainCollider(v);
                                                })
                            .SetLink(this)
                            .OnKill([end = std::move(killMethod)] {
                                if (end) end();
                            });
}

}  // namespace Game
