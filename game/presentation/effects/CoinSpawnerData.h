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
    // A coin picture of `size` pixels square, painted on first need (Engine::Image::Paint, which
    // the renderer calls before uploading it): until then it holds no pixels, so call Paint() on it
    // before reading them.
    static Engine::ImagePtr DrawCoinPicture(CoinType type, int size = 96);
    // Paints the whole of `out` (of its own width and height) with the coin of `type`.
    static void PaintCoinPicture(CoinType type, Engine::Image& out);
};

}  // namespace Game
