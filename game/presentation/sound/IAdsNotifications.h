#pragma once

#include "engine/core/Event.h"

namespace Game {

// What the ads manager tells the rest of the game about adverts on screen: an interstitial or a
// rewarded advert opened or closed. The audio manager listens to keep the game silent meanwhile.
class IAdsNotifications {
public:
    virtual ~IAdsNotifications() = default;
    virtual Engine::Event<>& InterOpenedAction() = 0;
    virtual Engine::Event<>& InterClosedAction() = 0;
    virtual Engine::Event<>& RewardedOpenedAction() = 0;
    virtual Engine::Event<>& RewardedClosedAction() = 0;
};

}  // namespace Game
