#pragma once

#include "engine/core/Component.h"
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
