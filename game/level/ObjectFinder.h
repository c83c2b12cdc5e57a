#pragma once

namespace Engine {
class Transform;
}

namespace Game {

class PlayerManager;

// A cached way to the player for decoration that has no reference of its own.
class ObjectFinder {
public:
    ObjectFinder() = delete;
    // The player manager, searched for when the cached one is gone; null (with an error logged)
    // when there is none.
    static PlayerManager* GetPlayerManager();
    // The ball's transform, or null; the error is logged only when `logIfMissing` (a caller that
    // asks again each frame until the ball exists says so once).
    static Engine::Transform* GetPlayerTransform(bool logIfMissing);
};

}  // namespace Game
