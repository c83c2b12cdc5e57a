#pragma once

#include <stdexcept>
#include <vector>

#include "engine/render/Image.h"
#include "game/presentation/effects/CoinType.h"

namespace Game {

struct CoinProfile {
    CoinType coinType = CoinType::StarCoin;
    Engine::ImagePtr coinSprite;
};

// Which coin picture the bursts use.
class CoinSpawnerData {
public:
    CoinType currentCoinType = CoinType::StarCoin;
    std::vector<CoinProfile> coinProfileList;

    // The profile of the current type, else the first; an empty list is an authoring error
    // (std::logic_error).
    const CoinProfile& GetCoinProfile() const;

    // The shipped profiles, with pictures drawn in code: a gold star coin, a blue diamond and a
    // green dollar note.
    static CoinSpawnerData Default();
    static Engine::ImagePtr DrawCoinPicture(CoinType type, int size = 96);
};

}  // namespace Game
