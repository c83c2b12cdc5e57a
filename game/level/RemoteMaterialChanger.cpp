/*
 * Turns remote strings into per-level overrides of materials and fog colours. Each Set method
 * fetches one string and parses it into one of three maps from level number to index. The getters
 * look the level up in a map, use the index on an authored list, and hand back the caller's
 * default when either step fails. They read whatever the maps and lists hold at that moment, so
 * both must be filled before an override can show.
 */
#include "game/level/RemoteMaterialChanger.h"

#include <charconv>

#include "engine/render/Material.h"
#include "engine/storage/Log.h"
#include "game/remote/PublisherExtension.h"
#include "game/remote/RemoteKeys.h"

namespace Game {

namespace {

// A decimal integer, blanks around it allowed ("5, 1" is level 5, index 1).
bool ParseIndexNumber(std::string_view text, int32_t& out) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Past this check the text holds at least one non-blank character, so find_last_not_of below
    // cannot return npos.
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it cannot use, so the end test is what rejects "5x",
    // where it reads 5 and stops at the x. A number too large for int32_t fails through ec. A
    // minus sign is accepted, so negative numbers do reach the maps.
    return result.ec == std::errc() && result.ptr == end;
}

bool IsBlankText(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// The map is not cleared first: a second read only adds levels it does not hold yet, and a blank
// value leaves it as it was.
void ReadRemote(std::string_view key, std::map<int32_t, int32_t>& into) {
    const std::string value = PublisherExtension::GetRemoteString(key, "");
    if (IsBlankText(value)) return;
    RemoteMaterialChanger::ParseInto(value, into);
}

}  // namespace

void RemoteMaterialChanger::ParseInto(std::string_view value, std::map<int32_t, int32_t>& into) {
    if (IsBlankText(value)) return;
    size_t start = 0;
    // For "5,1/12,0" (8 characters) the pieces are "5,1" and "12,0"; start then becomes 9 and the
    // loop ends. A trailing separator, as in "5,1/", gives one last empty piece at start 4, which
    // the blank test skips.
    while (start <= value.size()) {
        size_t stop = value.find(ItemSeparator, start);
        if (stop == std::string_view::npos) stop = value.size();
        const std::string_view piece = value.substr(start, stop - start);
        start = stop + 1;
        if (IsBlankText(piece)) continue;
        const size_t comma = piece.find(VariableSeparator);
        // Exactly one comma is required: "5" and "5,1,2" are each dropped whole, and reading goes
        // on with the next piece.
        if (comma == std::string_view::npos ||
            piece.find(VariableSeparator, comma + 1) != std::string_view::npos)
            continue;
        int32_t level = 0, index = 0;
        if (!ParseIndexNumber(piece.substr(0, comma), level) ||
            !ParseIndexNumber(piece.substr(comma + 1), index))
            continue;
        into.emplace(level, index);  // a level given again keeps its first index
    }
}

void RemoteMaterialChanger::SetSkyboxRemote() {
    ReadRemote(RemoteKeys::OverrideLevelSkybox, SkyboxDict);
}
void RemoteMaterialChanger::SetRoadRemote() {
    ReadRemote(RemoteKeys::OverrideLevelRoad, RoadMaterialDict);
}
void RemoteMaterialChanger::SetRoadSideRemote() {
    ReadRemote(RemoteKeys::OverrideLevelRoadSide, RoadSideMaterialDict);
}

// A level that is not in the map is the ordinary case and returns the fallback silently; an index
// outside the list returns it with a warning. With four entries, 0 to 3 are served, while 4 and -1
// fall back.
template <class T>
T RemoteMaterialChanger::Pick(const std::map<int32_t, int32_t>& map, const std::vector<T>& list, T fallback,
                              int32_t levelNumber, std::string_view what) {
    const auto found = map.find(levelNumber);
    if (found == map.end()) return fallback;
    const int32_t index = found->second;
    if (index >= 0 && static_cast<size_t>(index) < list.size()) return list[static_cast<size_t>(index)];
    std::string message = "Remote look: level " + std::to_string(levelNumber) + " asks for " +
                          std::string(what) + " " + std::to_string(index) + ", but there are " +
                          std::to_string(list.size()) + "; the level keeps its own";
    // The whole message is the key, so repeated calls log the same problem once, while a different
    // level, index, kind or list size logs again.
    if (reported.insert(message).second) Engine::Log::Warning(message);
    return fallback;
}

Engine::MaterialPtr RemoteMaterialChanger::GetRemoteSkyboxMaterial(Engine::MaterialPtr levelDefault,
                                                                   int32_t levelNumber) {
    return Pick(SkyboxDict, skyboxMaterialList, std::move(levelDefault), levelNumber, "skybox");
}
// Uses the skybox map, so one remote index changes sky and fog together, and entries of the two
// lists must stay in the same order.
Engine::Color RemoteMaterialChanger::GetRemoteFogColor(const Engine::Color& levelDefault,
                                                       int32_t levelNumber) {
    return Pick(SkyboxDict, fogColorList, levelDefault, levelNumber, "fog colour");
}
Engine::MaterialPtr RemoteMaterialChanger::GetRoadMaterial(Engine::MaterialPtr levelDefault,
                                                           int32_t levelNumber) {
    return Pick(RoadMaterialDict, roadMaterialList, std::move(levelDefault), levelNumber, "road material");
}
Engine::MaterialPtr RemoteMaterialChanger::GetRoadSideMaterial(Engine::MaterialPtr levelDefault,
                                                               int32_t levelNumber) {
    return Pick(RoadSideMaterialDict, roadSideMaterialList, std::move(levelDefault), levelNumber,
                "road side material");
}
// The side road's surface follows the road side map, not the road map: with level 5 mapped to 2
// there, the level gets entry 2 of both roadSideMaterialList and sideRoadMaterialList.
Engine::MaterialPtr RemoteMaterialChanger::GetSideRoadMaterial(Engine::MaterialPtr levelDefault,
                                                               int32_t levelNumber) {
    return Pick(RoadSideMaterialDict, sideRoadMaterialList, std::move(levelDefault), levelNumber,
                "side road material");
}
// Crossed the other way: this getter and the next follow the road map, so the sides of the side
// road change along with the main road's surface.
Engine::MaterialPtr RemoteMaterialChanger::GetSideRoadSideMaterial(Engine::MaterialPtr levelDefault,
                                                                   int32_t levelNumber) {
    return Pick(RoadMaterialDict, sideRoadSideMaterialList, std::move(levelDefault), levelNumber,
                "side road side material");
}
Engine::MaterialPtr RemoteMaterialChanger::GetSideRoadSecondSideMaterial(Engine::MaterialPtr levelDefault,
                                                                         int32_t levelNumber) {
    return Pick(RoadMaterialDict, sideRoadSecondSideMaterialList, std::move(levelDefault), levelNumber,
                "side road second side material");
}

// Appends to the lists, so remote indexes 0 to 3 name these looks only if the lists were empty
// before; a second call would put copies at 4 to 7.
void AddShippedRemoteLooks(RemoteMaterialChanger& changer) {
    using Engine::Color;
    struct Sky {
        Color top, horizon, bottom, fog;
    };
    // 0 dusk, 1 mint morning, 2 candy, 3 night.
    const Sky skies[] = {
        {{0.99f, 0.55f, 0.36f, 1},
         {1.0f, 0.80f, 0.58f, 1},
         {0.72f, 0.42f, 0.52f, 1},
         {1.0f, 0.74f, 0.56f, 1}},
        {{0.36f, 0.86f, 0.74f, 1},
         {0.82f, 0.98f, 0.90f, 1},
         {0.52f, 0.78f, 0.70f, 1},
         {0.76f, 0.95f, 0.86f, 1}},
        {{0.93f, 0.45f, 0.80f, 1},
         {0.99f, 0.80f, 0.93f, 1},
         {0.70f, 0.52f, 0.90f, 1},
         {0.98f, 0.76f, 0.92f, 1}},
        {{0.06f, 0.08f, 0.24f, 1},
         {0.22f, 0.26f, 0.52f, 1},
         {0.05f, 0.06f, 0.16f, 1},
         {0.18f, 0.22f, 0.44f, 1}},
    };
    for (const Sky& s : skies) {
        // Sky and fog are pushed in the same pass, which keeps their indexes aligned.
        changer.skyboxMaterialList.push_back(Engine::Material::CreateSkybox(s.top, s.horizon, s.bottom));
        changer.fogColorList.push_back(s.fog);
    }
    const Color roads[] = {{0.96f, 0.90f, 0.78f, 1},
                           {0.86f, 0.94f, 0.98f, 1},
                           {0.98f, 0.86f, 0.93f, 1},
                           {0.32f, 0.34f, 0.46f, 1}};
    const Color sides[] = {{0.90f, 0.45f, 0.30f, 1},
                           {0.25f, 0.62f, 0.85f, 1},
                           {0.70f, 0.38f, 0.85f, 1},
                           {0.95f, 0.80f, 0.25f, 1}};
    // One colour goes into the three lists read through the road map, so a single index gives
    // matching colours wherever that map applies.
    for (const Color& c : roads) {
        changer.roadMaterialList.push_back(Engine::Material::Create(Engine::ShaderKind::Lit, c));
        changer.sideRoadSideMaterialList.push_back(Engine::Material::Create(Engine::ShaderKind::Lit, c));
        changer.sideRoadSecondSideMaterialList.push_back(
            Engine::Material::Create(Engine::ShaderKind::Lit, c));
    }
    // The same pairing for the two lists read through the road side map.
    for (const Color& c : sides) {
        changer.roadSideMaterialList.push_back(Engine::Material::Create(Engine::ShaderKind::Lit, c));
        changer.sideRoadMaterialList.push_back(Engine::Material::Create(Engine::ShaderKind::Lit, c));
    }
}

}  // namespace Game
