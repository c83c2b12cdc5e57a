#pragma once

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/spline/SplineFollower.h"

namespace Game {

class PlayerManager;

// The scene object that creates the player's ball from its template, before its first frame, and
// wires it to the scene's spline follower.
class PlayerHolder : public Engine::Component {
public:
    static PlayerHolder* Instance();

    std::string ballTemplate = "Ball/Player";  // prefab name
    void SetFollower(Engine::SplineFollower* f) { follower = f; }
    Engine::SplineFollower* Follower() const { return follower.Get(); }

    // The created ball's manager; null before creation and once the ball is gone.
    PlayerManager* GetPlayerManager() const;
    // Whether the ball has been created and is still alive.
    bool HasPlayer() const;

    void CreatePlayer();

    Engine::Event<> OnPlayerCreated;

    // For objects that may start before or after the ball is created: calls `handler` at once when
    // the ball exists, otherwise on creation. The returned connection (empty when it ran at once)
    // belongs to the caller, who drops it when disabled.
    Engine::Connection CallWhenPlayerExists(std::function<void(PlayerManager&)> handler);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static Engine::Ref<PlayerHolder>& InstanceRef();

    Engine::Ref<Engine::SplineFollower> follower;
    Engine::Ref<PlayerManager> playerManager;
};

}  // namespace Game
