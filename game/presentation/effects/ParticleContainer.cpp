/*
 * Stores the particle table and finds entries by name through an index rebuilt whenever the list
 * is replaced.
 */
#include "game/presentation/effects/ParticleContainer.h"

namespace Game {

void ParticleContainer::SetParticleList(std::vector<Particle> list) {
    particleList = std::move(list);
    Rebuild();
}

void ParticleContainer::Rebuild() {
    particleDict.clear();
    for (size_t i = 0; i < particleList.size(); ++i) particleDict[particleList[i].particleName] = i;
}

const Particle* ParticleContainer::GetParticle(const std::string& particleName) const {
    auto it = particleDict.find(particleName);
    // Points into particleList, so replacing the list invalidates it.
    return it == particleDict.end() ? nullptr : &particleList[it->second];
}

}  // namespace Game
