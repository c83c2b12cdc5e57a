#pragma once

#include <string>

#include "engine/core/Event.h"

namespace Game {

// What the particle manager needs of the cosmetic manager: the worn costume's collect effect and
// word when the costume changes. The cosmetics feature implements it on its manager component.
class ICostumeParticleSource {
public:
    virtual ~ICostumeParticleSource() = default;
    // The current costume's collectableCollectParticle; empty when no costume names one.
    virtual std::string CurrentCollectableCollectParticle() const = 0;
    // Raised with the new costume's collect effect name whenever the worn costume changes.
    virtual Engine::Event<const std::string&>& OnChangeCurrentCostumeParticle() = 0;
};

}  // namespace Game
