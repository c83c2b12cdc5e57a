#pragma once

// The shared resource asset the game manager hands around: the manager templates, the cosmetic
// catalogue and the particle table. It only holds them; the content loader fills it from the
// authored files, and the cosmetic and presentation code own the catalogue and table types (only
// declared here, so this library does not depend on theirs).

#include <memory>
#include <string>
#include <vector>

#include "game/remote/IManagerContainer.h"
#include "game/remote/ManagerDataContainer.h"

namespace Game {

class CosmeticResources;
class ParticleContainer;

class ResourceContainer final : public VantorCore::IManagerContainer {
public:
    ManagerDataContainer managerContainer;
    std::shared_ptr<Game::CosmeticResources> cosmeticResources;
    std::shared_ptr<Game::ParticleContainer> particleContainer;

    std::vector<std::string> GetManagers() const override { return managerContainer.managerList; }
    // None until the content loader has set them.
    Game::CosmeticResources* CosmeticResource() const { return cosmeticResources.get(); }
    Game::ParticleContainer* ParticleContainer() const { return particleContainer.get(); }
};

}  // namespace Game
