#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplinePositioner.h"

namespace Game {

// The sign that marks the player's record on the bonus spline. Once started it waits for the ball
// to pass it, then runs `offset` metres ahead of the ball until one spacing before the end.
class BonusHighScore : public Engine::Component {
public:
    Engine::Ref<Engine::SplinePositioner> splinePositioner;
    Engine::Ref<Engine::Component> playerDetector;  // authored, not used
    float offset = 6.0f;
    float MaxDistance = 9999.0f;

    void Initialize();
    bool IsStarted() const { return started; }
    bool IsFollowing() const { return follow; }

protected:
    void Update() override;

private:
    bool follow = false;
    bool started = false;
};

}  // namespace Game
