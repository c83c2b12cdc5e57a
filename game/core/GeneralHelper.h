#pragma once

#include <cstdint>

#include "engine/math/Curve.h"

// The scaling of authored track numbers in the random phase. GeneralHelper is a namespace rather
// than a class so its remote-text parsers can live beside the remote getters in game/remote
// (Game::GeneralHelperRemote) without one class straddling two libraries.
namespace Game {

class IGameFlow;

namespace GeneralHelper {

// The number a track object uses in place of its authored `value`: unchanged in the ordered phase,
// with the automatic economy off, or for excludable numbers (collectables pass canExclude) when
// excludes are on; otherwise scaled by the factor curve over the random levels played.
int32_t ConvertToScaledScore(int32_t value, IGameFlow& gameManager, bool canExclude = false);
// The same with the registry's game manager; the value is returned unchanged when there is none.
int32_t ConvertToScaledScore(int32_t value, bool canExclude = false);

// Replaces the curve's two keys with (0, minValue) and (maxTime, maxValue), smooth tangents.
void SetCurve(Engine::Curve& curve, float minValue, float maxValue, float maxTime);

// floor(factor × value) and round-half-even(factor + value), the factor read from the game
// manager's curve at the random levels played (held at the curve's last key).
int32_t PercentScale(int32_t value, const IGameFlow& gameManager);
int32_t FlatAddScale(int32_t value, const IGameFlow& gameManager);
int32_t PercentScale(int32_t value);
int32_t FlatAddScale(int32_t value);

}  // namespace GeneralHelper
}  // namespace Game
