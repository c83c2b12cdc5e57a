#pragma once
#include "engine/core/GameObject.h"

namespace Engine {
class SplineComputer;
}

namespace Game {

// Ground and rails along a road as static boxes every few metres, for whatever falls on it (glass
// pieces, a ball in physics mode). Kept in a file of its own: see ContentLook.h on Engine::Bounds.
void AddGroundColliders(Engine::GameObject& road, const Engine::SplineComputer& spline, float width);

}  // namespace Game
