#pragma once

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "game/level/ObstacleBase.h"

namespace Game {

// Reports every contact as a hit of its kind.
class DefaultObstacle : public ObstacleBase {
public:
    ObstacleType MyType() const override { return ObstacleType::Default; }
    void PlayerDetectorOnTriggerEnter(PlayerManager& playerManager, bool atPlayerFront) override;
};

class BumpObstacle : public DefaultObstacle {
public:
    ObstacleType MyType() const override { return ObstacleType::Bump; }
};
class CylinderObstacle : public DefaultObstacle {
public:
    ObstacleType MyType() const override { return ObstacleType::Cylinder; }
};
class GroundSpikeObstacle : public DefaultObstacle {
public:
    ObstacleType MyType() const override { return ObstacleType::GroundSpike; }
};
class GroundSpikeTripleObstacle : public DefaultObstacle {
public:
    ObstacleType MyType() const override { return ObstacleType::GroundSpikeTriple; }
};
// A turning arm sweeps through the ball again and again while the crash throws the ball back and
// it rolls on into the arm: counted every time, it would drain the ball to nothing in place. It
// hits once, and then lets the ball through.
class SpinningObstacle : public DefaultObstacle {
public:
    void PlayerDetectorOnTriggerEnter(PlayerManager& playerManager, bool atPlayerFront) override;
    bool HasHit() const { return hasHit; }

private:
    bool hasHit = false;
};
class RotatorCenterObstacle : public SpinningObstacle {
public:
    ObstacleType MyType() const override { return ObstacleType::RotatorCenter; }
};
class RotatorStickObstacle : public SpinningObstacle {
public:
    ObstacleType MyType() const override { return ObstacleType::RotatorStick; }
};
class SideSpikeObstacle : public DefaultObstacle {
public:
    ObstacleType MyType() const override { return ObstacleType::SideSpike; }
};
class SmasherObstacle : public DefaultObstacle {
public:
    ObstacleType MyType() const override { return ObstacleType::Smasher; }
};

// Stabs once: only its first contact counts, then it closes.
class StabbaObstacle : public ObstacleBase {
public:
    ObstacleType MyType() const override { return ObstacleType::Stabba; }
    void PlayerDetectorOnTriggerEnter(PlayerManager& playerManager, bool atPlayerFront) override;
    bool IsCollidable() const { return isCollidable; }

    Engine::Ref<Engine::Animator> stabbaAnimator;
    std::string closeAnimation = "Close";

private:
    bool isCollidable = true;
};

// A door the ball smashes through; every contact costs levels.
class BreakableDoorObstacle : public ObstacleBase {
public:
    ObstacleType MyType() const override { return ObstacleType::BreakableDoor; }
    void PlayerDetectorOnTriggerEnter(PlayerManager& playerManager, bool atPlayerFront) override;
};

}  // namespace Game
