/*
 * Moves objects along a curve by running a float tween from 0 to 1 and working out the pose afresh
 * from that value at each step. Both flights first take the object out of its parent and then
 * record where it starts, so the order of those lines matters. One flight aims at a fixed point
 * and leaves the object unparented; the other follows a parent that may move and hands the object
 * over to it.
 */
#include "game/presentation/TweenHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/economy/Formulas.h"

namespace VantorCore {

Engine::Tween TweenHelper::GoToStaticPosition(Engine::Transform& targetTransform, Engine::Vec3 targetPosition,
                                              float duration, float offset, float rotationOffset) {
    targetTransform.SetParent(nullptr, true);
    // The step function outlives this call, so it holds a reference that can be asked whether the
    // object still exists.
    Engine::Ref<Engine::Transform> moved = &targetTransform;
    const Engine::Vec3 start = targetTransform.Position();
    const Engine::Vec3 startEuler = targetTransform.LocalEulerAngles();
    const Engine::Vec3 startScale = targetTransform.LocalScale();
    return Engine::Tweens::DoFloat(0.0f, 1.0f, duration,
                                   [=](float value) {
                                       Engine::Transform* t = moved.Get();
                                       if (!t) return;
                                       t->SetPosition(Game::Formula3::SmoothCurveY(start, targetPosition, offset, value));
                                       // The turn is added to the starting yaw: from 30 with an
                                       // offset of 180, the halfway value gives 120. Pitch and
                                       // roll keep their starting angles.
                                       t->SetLocalEulerAngles(Engine::Vec3(
                                           startEuler.x, startEuler.y + rotationOffset * value, startEuler.z));
                                       t->SetLocalScale(Engine::Lerp(startScale, Engine::Vec3(1.0f), value));
                                   })
        .SetEase(Engine::Ease::InOutQuad)
        .SetTarget(&targetTransform)
        .SetLink(&targetTransform.GetGameObject());
}

Engine::Tween TweenHelper::GoToDynamicPosition(Engine::Transform& transform, Engine::Transform& newParent,
                                               Engine::Vec3 targetPosition, float duration, float offset) {
    transform.SetParent(nullptr, true);
    Engine::Ref<Engine::Transform> moved = &transform;
    Engine::Ref<Engine::Transform> parent = &newParent;
    const Engine::Vec3 start = transform.Position();
    const Engine::Quat startRotation = transform.Rotation();
    // Works out the goal from the parent's present pose. It returns false once the parent is gone
    // and then leaves both outputs unset, so callers must check the result before using them.
    auto goal = [parent, targetPosition](Engine::Vec3& position, Engine::Quat& rotation) {
        const Engine::Transform* p = parent.Get();
        if (!p) return false;
        rotation = p->Rotation();
        // The offset is turned with the parent but not scaled by it. With the parent at (10, 0, 0)
        // and a yaw of 180, an offset of (1, 0, 2) gives (9, 0, -2).
        position = p->Position() + rotation * targetPosition;
        return true;
    };
    return Engine::Tweens::DoFloat(0.0f, 1.0f, duration,
                                   [=](float value) {
                                       Engine::Transform* t = moved.Get();
                                       Engine::Vec3 position;
                                       Engine::Quat rotation;
                                       // If the parent disappears in flight, the object stays
                                       // where the last step put it.
                                       if (!t || !goal(position, rotation)) return;
                                       t->SetRotation(Engine::Slerp(startRotation, rotation, value));
                                       t->SetPosition(Game::Formula3::SmoothCurveY(start, position, offset, value));
                                   })
        .SetEase(Engine::Ease::OutCubic)
        .SetTarget(&transform)
        .SetLink(&transform.GetGameObject())
        // OnKill follows OnComplete too, so the snap is written once, here.
        .OnKill([=] {
            Engine::Transform* t = moved.Get();
            Engine::Transform* p = parent.Get();
            Engine::Vec3 position;
            Engine::Quat rotation;
            if (!t || t->GetGameObject().IsDestroying() || !goal(position, rotation)) return;
            t->SetPositionAndRotation(position, rotation);
            // The world pose is set first and kept through the change of parent. An inactive
            // object is still snapped to the goal but stays without a parent.
            if (t->GetGameObject().ActiveInHierarchy() && p) t->SetParent(p, true);
        });
}

}  // namespace VantorCore
