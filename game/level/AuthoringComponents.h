#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Game {

// A placement aid for building levels by hand: it has no job in a running level and leaves.
class LevelObjectPlacer : public Engine::Component {
public:
    float currentDistance = 0.0f;
    float sideValue = 0.0f;
    float heightValue = 0.0f;

protected:
    void Awake() override { Engine::Destroy(this); }
};

// Kept so that level files naming them still load; neither does anything.
class DistanceMover : public Engine::Component {};
class PlayerEnemyIntersection : public Engine::Component {};

}  // namespace Game

namespace Game {

// The data of a stretch of rails as the level's builder laid it: how long it is and its two bars.
// The running game never reads it; the railway's gates and colliders do the work.
class Railway : public Engine::Component {
public:
    float scaleValue = 0.4f;
    float length = 10.0f;
    Engine::Ref<Engine::Transform> leftRail;
    Engine::Ref<Engine::Transform> rightRail;
};

}  // namespace Game
