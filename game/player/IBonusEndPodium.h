#pragma once

namespace Engine {
class Transform;
}

namespace Game {

// The podium at the end of the bonus section, as the ball's jump onto it sees it.
class IBonusEndPodium {
public:
    virtual ~IBonusEndPodium() = default;
    virtual Engine::Transform* PodiumInteractionTransform() = 0;
    virtual void PlayPodiumAnimation() = 0;
};

}  // namespace Game
