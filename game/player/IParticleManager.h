#pragma once

#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Ref.h"

namespace Game {

// Named particle effects of the ball. The effects feature implements it; without one nothing is
// shown, as a missing effect never stops play.
class IParticleManager {
public:
    virtual ~IParticleManager() = default;
    virtual void CreateParticles(const std::string& particleName) = 0;
    virtual std::vector<Engine::Ref<Engine::ParticleSystem>> CreateAndGetParticles(const std::string& particleName) = 0;
    // The effect scale for a number level, mapped onto [min, max] over the level's player-level range.
    virtual float GetMappedParticleScale(int numberLevel, float min, float max) = 0;
    // The collect effect's name may follow the worn costume. A reference, as every pickup asks
    // for it and a costume's longer name would be a copy on the heap each time.
    virtual const std::string& CollectableCollectParticle() const {
        static const std::string name = "BlueCollectable";
        return name;
    }
};

// The effect names the ball asks for.
struct PlayerParticleNames {
    static constexpr const char* SpeedParticle = "SpeedParticle";
    static constexpr const char* DamageParticle = "DamageParticle";
    static constexpr const char* EatParticle = "EatParticle";
    static constexpr const char* BonusBallPower = "BonusBallPower";
    static constexpr const char* LevelUpParticle = "LevelUpParticle";
};

}  // namespace Game
