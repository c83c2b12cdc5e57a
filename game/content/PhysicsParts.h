#pragma once
#include "engine/core/GameObject.h"

namespace Engine {
class SplineComputer;
}

namespace Game {

// Ground and rails along a road as static boxes every few metres, for whatever falls on it (glass
// pieces, a ball in physics mode). Kept in a file of its own: see ContentLook.h on Engine::Bounds.
void AddGroundColliders(Engine::GameObject& road, const Engine::SplineComputer& spline, float width);

// The rails' bars as static boxes along [from, to] metres of a road, for the ball in physics mode.
void AddRailColliders(Engine::GameObject& parent, const Engine::SplineComputer& spline, double from,
                      double to);

// A road-wide trigger gate at `at` metres along a road that tells a railway zone of the ball.
Engine::GameObject& AddRailwayGate(Engine::GameObject& parent, Engine::SplineComputer& spline, double at,
                                   float width, bool isEnter);

}  // namespace Game
