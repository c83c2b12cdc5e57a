#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/level/PlayerDetector.h"

namespace Game {

// One end of a stretch of rails: the ball that touches an entry becomes a free physics body, the
// ball that touches an exit follows the road again.
class RailwayZone : public Engine::Component {
public:
    bool isEnter = false;
    Engine::Ref<PlayerDetector> playerDetector;

protected:
    void Awake() override;
    void OnDestroy() override { detectorLink.Disconnect(); }

private:
    Engine::ScopedConnection detectorLink;  // on the detector, for this zone's lifetime
};

}  // namespace Game
