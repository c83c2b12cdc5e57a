#pragma once

namespace Game {

class PlayerManager;

// A cached way to the player for decoration that has no reference of its own.
class ObjectFinder {
public:
    ObjectFinder() = delete;
    // The player manager, searched for when the cached one is gone; null (with an error logged)
    // when there is none.
    static PlayerManager* GetPlayerManager();
};

}  // namespace Game
