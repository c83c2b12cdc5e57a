#pragma once

// The helpers that turn remote texts into game values, and the two scene utilities the level uses
// when it applies remote visuals. They belong with the game's GeneralHelper in spirit; they live
// in their own namespace because game/core's GeneralHelper (number scaling) builds on the remote
// getters, and one class split over two libraries that depend on each other would be a cycle.
//
// Formats of the remote texts:
//   list   "1,,2.5,x"  split at every comma (empty pieces keep their place, pieces are not trimmed);
//                      piece i becomes i → number when it parses (see ParseRemoteFloat).
//   curve  "100,1,2"   exactly three pieces: max level (integer), min value, max value (floats).

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Curve.h"
#include "engine/render/Material.h"

namespace Game::GeneralHelperRemote {

// Position → number for the positions 0..variableCount-1 that exist and parse; blank text gives
// an empty map. Callers use their own default for each absent position.
std::map<std::int32_t, float> ParseRemoteVariables(std::string_view value, std::int32_t variableCount);

// The list read from the remote string `remoteKey` (default `overrideDefault`).
std::map<std::int32_t, float> SetRemoteVariables(std::string_view remoteKey, std::int32_t variableCount,
                                                 std::string_view overrideDefault = "");

struct CurveOverride {
    std::int32_t maxLevel = 0;
    float minValue = 0.0f;
    float maxValue = 0.0f;
};
// The three numbers of a curve override, or none for anything else.
std::optional<CurveOverride> ParseRemoteCurve(std::string_view value);

// Rebuilds `curve` from the remote string `remoteKey` (default `overrideDefault`) when it is a
// valid curve override: keys (0, minValue) and (maxLevel, maxValue). Anything else leaves the
// curve as it was. Returns whether the curve was rebuilt.
bool SetRemoteCurve(std::string_view remoteKey, Engine::Curve& curve, std::string_view overrideDefault = "");

// Replaces a two-key curve's keys with (0, minValue) and (maxTime, maxValue), smooth automatic
// tangents: the first key is removed, then the new last one, then the two keys are added. A key
// already at a time being added stays, and that add is skipped (so maxTime 0 keeps (0, minValue)).
// game/core's GeneralHelper::SetCurve is the same operation and may forward here.
void SetCurve(Engine::Curve& curve, float minValue, float maxValue, float maxTime);

// True when the value is greater than 0 (NaN is not).
bool ConvertToBool(float value);

// The renderer's skybox becomes `material` (a Skybox material); null leaves the sky as it is. A
// material painting the same sky as the one shown is not swapped in: the renderer keys its work on
// the material, so a level reloaded with its own sky costs nothing.
void ChangeSkybox(const Engine::MaterialPtr& material);
// The renderer's fog colour.
void ChangeFogColor(const Engine::Color& color);

}  // namespace Game::GeneralHelperRemote
