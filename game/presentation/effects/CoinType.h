/*
 * Selects which coin profile and painted picture are used; Custom paints like StarCoin.
 */
#pragma once

namespace Game {

enum class CoinType { StarCoin = 0, BlueDiamond = 1, Dollar = 2, Custom = 3 };

}  // namespace Game
