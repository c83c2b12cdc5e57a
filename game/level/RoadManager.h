#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineFollower.h"
#include "game/input/IRoadManager.h"
#include "game/level/RoadTransition.h"
#include "game/player/BallSettings.h"

namespace Game {

class PlayerHolder;
class PlayerManager;

// Watches the ball during play and moves it onto another spline where the level's road forks or
// merges: when the ball is inside a branch's window on the branch's half of the road, it changes
// spline without moving in the world, takes the side-road or main-road speed, gets the new
// sideways bound, and the steering is told before and after.
class RoadManager : public Engine::Component, public IRoadManager {
public:
    // The road manager of the loaded level, by a scene search cached until it is gone.
    static RoadManager* Instance();

    static constexpr float CameraTargetBound = 1.25f;

    std::vector<RoadTransition> roadTransitions;
    // Unset: the settings named "Default_Ball_Settings" are loaded before the first frame.
    std::shared_ptr<const BallSettings> playerBallSettings;

    Engine::SplineComputer* CurrentComputer() const { return currentComputer.Get(); }
    const RoadTransition* CurrentTransition() const {
        return hasCurrentTransition ? &currentTransition : nullptr;
    }
    bool TransitionsEnabled() const { return transitionsEnabled; }
    PlayerManager* Player() const;

    // Takes `transition` if the ball qualifies for it this frame; answers whether it did.
    bool CheckTransition(const RoadTransition& transition);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static Engine::Ref<RoadManager>& InstanceRef();
    static bool Usable(const Engine::SplineComputer* spline);

    Engine::Ref<PlayerHolder> playerHolder;
    Engine::Ref<PlayerManager> playerManager;
    Engine::Ref<Engine::SplineFollower> playerFollower;
    Engine::Ref<Engine::SplineComputer> currentComputer;
    RoadTransition currentTransition;
    bool hasCurrentTransition = false;
    bool transitionsEnabled = false;
    Engine::ScopedConnection playerCreatedLink;  // on the holder, for this manager's lifetime
};

}  // namespace Game
