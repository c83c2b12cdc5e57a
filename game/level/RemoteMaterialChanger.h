#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/level/IRemoteMaterialChanger.h"

namespace Game {

// Restyles chosen levels from remote configuration without a new build: three remote maps of
// level number -> index into the authored lists of skyboxes (with their fog colours), road
// surfaces and road sides. A remote index that names no authored entry is logged once and the
// level keeps its own look.
class RemoteMaterialChanger : public Engine::Component, public IRemoteMaterialChanger {
public:
    static constexpr char ItemSeparator = '/';
    static constexpr char VariableSeparator = ',';

    // Authored.
    std::vector<Engine::MaterialPtr> roadMaterialList;
    std::vector<Engine::MaterialPtr> roadSideMaterialList;
    std::vector<Engine::MaterialPtr> skyboxMaterialList;
    std::vector<Engine::Color> fogColorList;  // indexed like the skyboxes
    std::vector<Engine::MaterialPtr> sideRoadMaterialList;
    std::vector<Engine::MaterialPtr> sideRoadSideMaterialList;
    std::vector<Engine::MaterialPtr> sideRoadSecondSideMaterialList;

    // Filled from the remote strings.
    std::map<int32_t, int32_t> SkyboxDict;
    std::map<int32_t, int32_t> RoadMaterialDict;
    std::map<int32_t, int32_t> RoadSideMaterialDict;

    void SetSkyboxRemote() override;
    void SetRoadRemote() override;
    void SetRoadSideRemote() override;

    Engine::MaterialPtr GetRemoteSkyboxMaterial(Engine::MaterialPtr levelDefault,
                                                int32_t levelNumber) override;
    Engine::Color GetRemoteFogColor(const Engine::Color& levelDefault, int32_t levelNumber) override;
    Engine::MaterialPtr GetRoadMaterial(Engine::MaterialPtr levelDefault, int32_t levelNumber) override;
    Engine::MaterialPtr GetRoadSideMaterial(Engine::MaterialPtr levelDefault, int32_t levelNumber) override;
    Engine::MaterialPtr GetSideRoadMaterial(Engine::MaterialPtr levelDefault, int32_t levelNumber) override;
    Engine::MaterialPtr GetSideRoadSideMaterial(Engine::MaterialPtr levelDefault,
                                                int32_t levelNumber) override;
    Engine::MaterialPtr GetSideRoadSecondSideMaterial(Engine::MaterialPtr levelDefault,
                                                      int32_t levelNumber) override;

    // "5,1/12,0": level number and index pairs. Pieces that are not two integers, and level numbers
    // given again (the first counts), are left out.
    static void ParseInto(std::string_view value, std::map<int32_t, int32_t>& into);

private:
    template <class T>
    T Pick(const std::map<int32_t, int32_t>& map, const std::vector<T>& list, T fallback, int32_t levelNumber,
           std::string_view what);

    std::set<std::string> reported;
};

// The shipped alternatives: a few skies with their fog, road surfaces and road sides, so a remote
// value can restyle any level with looks that belong to the game.
void AddShippedRemoteLooks(RemoteMaterialChanger& changer);

}  // namespace Game
