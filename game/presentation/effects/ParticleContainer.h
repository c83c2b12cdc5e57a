#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "game/presentation/effects/Particle.h"

namespace Game {

// The particle table: the authored list and the lookup by name rebuilt from it. When two entries
// share a name the later one wins, as the list is walked in order.
class ParticleContainer {
public:
    ParticleContainer() = default;
    explicit ParticleContainer(std::vector<Particle> list) { SetParticleList(std::move(list)); }

    const std::vector<Particle>& ParticleList() const { return particleList; }
    void SetParticleList(std::vector<Particle> list);
    // Null when the name is not in the table.
    const Particle* GetParticle(const std::string& particleName) const;
    size_t Count() const { return particleDict.size(); }

private:
    void Rebuild();
    std::vector<Particle> particleList;
    std::unordered_map<std::string, size_t> particleDict;
};

}  // namespace Game
