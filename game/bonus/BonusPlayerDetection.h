#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePositioner.h"

namespace Game {

// Tells a bonus piece when the ball comes within reach along the bonus spline, when it is far past,
// and when the ball's bonus collider touches it. Disabled until its piece is activated.
class BonusPlayerDetection : public Engine::Component {
public:
    bool AtPlayerFront() const { return atPlayerFront; }

    bool checkFarAway = false;
    float distanceToEnable = 5.0f;
    float distanceToFarAway = 12.0f;
    Engine::Ref<Engine::SplinePositioner> positioner;
    Engine::Ref<Engine::SplineFollower> follower;

    Engine::Event<bool> OnCollisionEnterEvent;
    Engine::Event<bool> OnCollisionExitEvent;
    Engine::Event<bool> OnDistanceComplete;
    Engine::Event<> OnFarAway;

    bool DistanceCheckDone() const { return distanceCheckDone; }
    bool FarAwayDone() const { return farAwayDone; }

    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

protected:
    void Start() override;
    void Update() override;

private:
    double OwnPercent() const;
    Engine::SplineComputer* Spline() const;

    bool atPlayerFront = false;
    bool checkDistance = false;
    bool distanceCheckDone = false;
    bool farAwayDone = false;
    Engine::Ref<Engine::SplineComputer> spline;
};

}  // namespace Game
