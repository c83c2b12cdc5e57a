/*
 * A routine started on enable moves the target towards one point's height each physics step and
 * switches points on arrival.
 */
#include "game/level/UpDownMover.h"

#include "engine/time/Time.h"

namespace Game {

void UpDownMover::OnEnable() {
    StartRoutine(Move());
}

Engine::Routine UpDownMover::Move() {
    while (true) {
        // The wait comes first, so the continue branches below still give up the step instead of
        // spinning.
        co_await Engine::FixedStep{};
        Engine::Transform* target = targetTransform.Get();
        Engine::Transform* point = (goingUp ? upPoint : downPoint).Get();
        if (!target || !point) continue;
        const Engine::Vec3 current = isLocal ? target->LocalPosition() : target->Position();
        const float height = isLocal ? point->LocalPosition().y : point->Position().y;
        const Engine::Vec3 goal(current.x, height, current.z);
        const Engine::Vec3 delta = goal - current;
        const float distance = glm::length(delta);
        if (distance <= ArriveDistance) {
            goingUp = !goingUp;
            continue;
        }
        const float step = speed * Engine::Time::FixedDeltaTime();
        // A step that would pass the goal lands on it: speed 10 over 0.02 s gives 0.2, more than a
        // remaining 0.15.
        const Engine::Vec3 next = step >= distance ? goal : current + delta / distance * step;
        if (isLocal)
            target->SetLocalPosition(next);
        else
            target->SetPosition(next);
    }
}

}  // namespace Game
