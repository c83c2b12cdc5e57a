#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace Game {

// Sits beside the level's player holder and gives the ball its sideways bound for this level's
// road as soon as the ball exists (roads differ in width; the ball template does not know them).
class RoadBounds : public Engine::Component {
public:
    explicit RoadBounds(float bound) : bound(bound) {}
    float Bound() const { return bound; }

protected:
    void Start() override;
    void OnDestroy() override { link.Disconnect(); }

private:
    float bound;
    Engine::ScopedConnection link;
};

}  // namespace Game
