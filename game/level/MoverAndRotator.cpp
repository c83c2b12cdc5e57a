/*
 * Moves a target through a looping list of way points at constant speed, one fixed step at a time,
 * and turns it in proportion to that speed.
 */
#include "game/level/MoverAndRotator.h"

#include "engine/time/Time.h"

namespace Game {

void MoverAndRotator::Awake() {
    recordedPositions.clear();
    // An empty slot still adds an entry, so the count matches the list.
    for (const auto& t : transforms) recordedPositions.push_back(t ? t->Position() : Engine::Vec3(0.0f));
}

void MoverAndRotator::FixedUpdate() {
    Engine::Transform* target = targetTransform.Get();
    const int count = static_cast<int>(recordedPositions.size());
    if (!target || count == 0) return;
    if (index >= count) index = 0;
    Engine::Transform* waypoint = transforms[static_cast<size_t>(index)].Get();
    if (!waypoint) {
        index = (index + 1) % count;
        return;
    }
    const float dt = Engine::Time::FixedDeltaTime();
    const Engine::Vec3 here = target->Position();
    const Engine::Vec3 goal = waypoint->Position();

    float direction = 1.0f;
    // Equal counts as not ahead: going from x 0 to x -2 at the same z turns backwards.
    if (rotateByMovement && !(goal.z > here.z) && !(goal.x > here.x)) direction = -1.0f;
    target->Rotate(Engine::Vec3(0.0f, 0.0f, 1.0f), direction * moveSpeed * dt * angle, Engine::Space::World);

    if (here != goal) {
        const Engine::Vec3 delta = goal - here;
        const float distance = glm::length(delta);
        const float step = moveSpeed * dt;
        // Landing exactly on the goal lets the next step see equality and advance the index.
        target->SetPosition(step >= distance ? goal : here + delta / distance * step);
    } else {
        index = (index + 1) % count;
    }
}

}  // namespace Game
