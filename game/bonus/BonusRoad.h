#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplinePositioner.h"

namespace Game {

// A coloured piece of road under a wall (or under the end) of the bonus section.
class BonusRoad : public Engine::Component {
public:
    Engine::Ref<Engine::MeshRenderer> myRenderer;  // two materials, both take the colour
    Engine::Ref<Engine::SplinePositioner> splinePositioner;

    void Initialize(float distance, Engine::SplineComputer& splineComputer, const Engine::Color& color, float scale);
    // Moves the piece along its spline, keeping its colour and length.
    void MoveTo(float distance);
};

}  // namespace Game
