/*
 * Keeps the size the model should end at in currentScale and, on each failed eat, lowers it and
 * tweens the model there.
 */
#include "game/player/PlayerScaleConfigurator.h"

#include <algorithm>

#include "engine/tween/Tweens.h"

namespace Game {

void PlayerScaleConfigurator::Start() {
    // Shrinking starts from the model as authored, not from nothing.
    if (Engine::Transform* model = targetModel.Get()) currentScale = model->LocalScale();
}

void PlayerScaleConfigurator::OnDisable() { scaleTween.Kill(); }

void PlayerScaleConfigurator::OnEatFail() {
    // Killing the previous step lands the model on that step's size before the next one starts.
    scaleTween.Kill(false);
    Engine::Transform* model = targetModel.Get();
    if (!model) return;
    const Engine::Vec3 oldScale = model->LocalScale();
    // Divides the intended size, not the one on screen. From 1 with a floor of 0.5 the steps are
    // 0.833, 0.694, 0.579, then 0.482, which is raised to 0.5.
    currentScale = currentScale / ShrinkDivisor;
    const Engine::Vec3 floor = Engine::Vec3(1.0f) * minScaleValue;
    if (glm::length(floor) > glm::length(currentScale)) currentScale = floor;

    // The callbacks hold a reference and copied sizes, so they do nothing if the model is gone and
    // keep to their own step's target.
    Engine::Ref<Engine::Transform> modelRef = model;
    const Engine::Vec3 target = currentScale;
    scaleTween = Engine::Tweens::DoFloat(0.0f, 1.0f, ShrinkDuration,
                                         [modelRef, oldScale, target](float t) {
                                             if (Engine::Transform* m = modelRef.Get())
                                                 m->SetLocalScale(oldScale + (target - oldScale) * std::clamp(t, 0.0f, 1.0f));
                                         })
                     .SetLink(this)
                     .OnKill([modelRef, target] {
                         if (Engine::Transform* m = modelRef.Get()) m->SetLocalScale(target);
                     });
}

}  // namespace Game
