#pragma once

#include "engine/core/Component.h"

namespace Game {

// Keeps a canvas laid out for a portrait phone on any window: a portrait screen matches the
// reference width (tall phones just get more room between top and bottom bars), a landscape one
// matches the reference height (the portrait column sits in the middle).
class CanvasOrientationMatch : public Engine::Component {
public:
    static float MatchFor(float screenWidth, float screenHeight) { return screenWidth <= screenHeight ? 0.0f : 1.0f; }

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();
};

}  // namespace Game
