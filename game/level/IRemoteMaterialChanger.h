#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/render/Material.h"

namespace Game {

// Remote overrides of a level's look, by the number of the level being played; each answers the
// level's own value when nothing overrides it.
class IRemoteMaterialChanger {
public:
    virtual ~IRemoteMaterialChanger() = default;
    // Read the three remote maps (level number -> list index); the game manager calls them once when
    // it is created.
    virtual void SetSkyboxRemote() = 0;
    virtual void SetRoadRemote() = 0;
    virtual void SetRoadSideRemote() = 0;
    // Skyboxes are Skybox materials; null stands for "no sky of its own".
    virtual Engine::MaterialPtr GetRemoteSkyboxMaterial(Engine::MaterialPtr levelDefault,
                                                        int32_t levelNumber) = 0;
    virtual Engine::Color GetRemoteFogColor(const Engine::Color& levelDefault, int32_t levelNumber) = 0;
    virtual Engine::MaterialPtr GetRoadMaterial(Engine::MaterialPtr levelDefault, int32_t levelNumber) = 0;
    virtual Engine::MaterialPtr GetRoadSideMaterial(Engine::MaterialPtr levelDefault,
                                                    int32_t levelNumber) = 0;
    virtual Engine::MaterialPtr GetSideRoadMaterial(Engine::MaterialPtr levelDefault,
                                                    int32_t levelNumber) = 0;
    virtual Engine::MaterialPtr GetSideRoadSideMaterial(Engine::MaterialPtr levelDefault,
                                                        int32_t levelNumber) = 0;
    virtual Engine::MaterialPtr GetSideRoadSecondSideMaterial(Engine::MaterialPtr levelDefault,
                                                              int32_t levelNumber) = 0;
};

}  // namespace Game
