#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace Game {

// Makes an object follow the player's ball size: its local scale at start, times twice the ball's
// scale amount (so an object authored for the smallest ball, 0.5, keeps its authored size there).
class ScaleSync : public Engine::Component {
public:
    static constexpr float ScaleFactor = 2.0f;

    const Engine::Vec3& DefaultScale() const { return defaultScale; }

protected:
    void Start() override;
    void OnEnable() override;

private:
    void Subscribe();
    void OnScaleChanged(float scaleAmount);

    Engine::Ref<Engine::Transform> myTransform;
    Engine::Vec3 defaultScale{0.0f};
};

}  // namespace Game
