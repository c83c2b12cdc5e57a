#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePositioner.h"

namespace Game {

class PlayerManager;

// How a track object learns of the ball: trigger contacts with the ball, and the ball's distance
// along the road, measured on the spline the object stands on (its positioner's, else its
// follower's). Each distance event fires at most once.
class PlayerDetector : public Engine::Component {
public:
    bool AtPlayerFront() const { return atPlayerFront; }
    bool CheckDistance() const { return checkDistance; }
    bool IsDistanceCheckCompleted() const { return isDistanceCheckCompleted; }
    bool IsFarAway() const { return isFarAway; }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    Engine::Event<PlayerManager&, bool> OnTriggerEnterEvent;
    Engine::Event<PlayerManager&, bool> OnTriggerExitEvent;
    Engine::Event<PlayerManager&, bool> OnDistanceComplete;
    Engine::Event<PlayerManager&> OnFarAway;

    // Authored values.
    bool checkFarAway = false;
    float distanceToEnable = 0.0f;
    float distanceToFarAway = 0.0f;
    Engine::Ref<Engine::SplinePositioner> positioner;
    Engine::Ref<Engine::SplineFollower> follower;

protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    static PlayerManager* PlayerOf(Engine::Collider& other);

    bool atPlayerFront = false;
    bool checkDistance = true;
    bool isDistanceCheckCompleted = false;
    bool isFarAway = false;
    Engine::Ref<Engine::SplineComputer> computer;
};

}  // namespace Game
