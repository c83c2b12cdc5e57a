#pragma once

#include "engine/core/Event.h"
#include "engine/math/Math.h"

namespace Game {

// The road's transition announcements the steering listens to. A road manager component derives
// from this and raises the two events around each branch it takes.
class IRoadManager {
public:
    virtual ~IRoadManager() = default;

    Engine::Event<> OnRoadTransitionStarted;
    Engine::Event<Engine::Vec3> OnRoadTransitionEnded;  // the ball's new local position
};

}  // namespace Game
