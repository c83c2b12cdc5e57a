/*
 * Holds the coin profiles and paints their pictures from formulas. Default creates one unpainted
 * image per listed type with a painter attached; when that painter runs, PaintCoinPicture
 * evaluates Pixel at each pixel centre, and Pixel stacks coloured layers with Over, using Smooth
 * to soften the edges. Shapes are described in a square from -1 to 1 with y up, so they do not
 * depend on the pixel size.
 */
#include "game/presentation/effects/CoinSpawnerData.h"

#include <algorithm>
#include <cmath>

namespace Game {

namespace {

struct Rgba {
    float r, g, b, a;
};

// Rises from 0 at e0 to 1 at e1 along an S curve: Smooth(0.90, 0.95, 0.925) has t = 0.5 and gives
// 0.5. e0 and e1 must differ, as their difference is the divisor.
float Smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Paints `top` over `base` with coverage c.
Rgba Over(Rgba base, Rgba top, float c) {
    c *= top.a;
    // Alpha takes the larger value, so a faint highlight over an opaque face leaves it opaque.
    return {base.r + (top.r - base.r) * c, base.g + (top.g - base.g) * c, base.b + (top.b - base.b) * c,
            std::max(base.a, c)};
}

float StarCoverage(float x, float y, float outer) {
    const float r = std::sqrt(x * x + y * y);
    const float sector = 2.0f * 3.14159265f / 5.0f;
    // The angle is measured from straight up, and the added 10 sectors keep the input of fmod
    // positive; a becomes the position within a 72 degree sector, from 0 to 1.
    float a = std::fmod(std::atan2(x, y) + 10.0f * sector, sector) / sector;
    a = std::fabs(a - 0.5f) * 2.0f;
    // a is now 1 on a sector border and 0 in its middle: with outer 0.52 the tips reach 0.52 and
    // the notches 0.234.
    const float edge = outer * (0.45f + 0.55f * a * a);
    return 1.0f - Smooth(edge - 0.03f, edge + 0.01f, r);
}

Rgba Pixel(CoinType type, float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    Rgba c{0, 0, 0, 0};
    switch (type) {
        case CoinType::StarCoin:
        case CoinType::Custom: {
            c = Over(c, {0.80f, 0.52f, 0.05f, 1}, 1.0f - Smooth(0.90f, 0.95f, r));  // rim
            c = Over(c, {1.00f, 0.80f, 0.16f, 1}, 1.0f - Smooth(0.74f, 0.79f, r));  // face
            c = Over(c, {1.00f, 0.93f, 0.55f, 1},
                     (1.0f - Smooth(0.0f, 0.7f, std::hypot(x + 0.3f, y - 0.35f))) * 0.6f);
            c = Over(c, {1.00f, 0.97f, 0.75f, 1}, StarCoverage(x, y + 0.04f, 0.52f));  // star
            break;
        }
        case CoinType::BlueDiamond: {
            // The sum of absolute values gives a rhombus; the 1.15 makes it narrower than tall,
            // and the 0.05 moves its centre slightly down.
            const float d = std::fabs(x) * 1.15f + std::fabs(y + 0.05f);
            c = Over(c, {0.10f, 0.35f, 0.85f, 1}, 1.0f - Smooth(0.86f, 0.92f, d));
            c = Over(c, {0.35f, 0.70f, 1.00f, 1},
                     (1.0f - Smooth(0.66f, 0.72f, d)) * (y < 0.0f ? 1.0f : 0.75f));
            c = Over(c, {0.85f, 0.95f, 1.00f, 1},
                     (1.0f - Smooth(0.0f, 0.35f, std::hypot(x + 0.22f, y + 0.25f))) * 0.8f);
            break;
        }
        case CoinType::Dollar: {
            // Scaled so that box is 1 on the border of a note 1.9 wide and 1.2 high.
            const float box = std::max(std::fabs(x) / 0.95f, std::fabs(y) / 0.6f);
            c = Over(c, {0.12f, 0.55f, 0.25f, 1}, 1.0f - Smooth(0.94f, 1.0f, box));
            c = Over(c, {0.45f, 0.85f, 0.45f, 1}, 1.0f - Smooth(0.80f, 0.86f, box));
            c = Over(c, {0.12f, 0.55f, 0.25f, 1}, 1.0f - Smooth(0.30f, 0.36f, r));
            c = Over(c, {0.85f, 1.00f, 0.85f, 1}, 1.0f - Smooth(0.20f, 0.26f, r));
            break;
        }
    }
    return c;
}

}  // namespace

const CoinProfile& CoinSpawnerData::GetCoinProfile() const {
    if (coinProfileList.empty()) throw std::logic_error("Coin spawner data has no coin profile");
    for (const CoinProfile& p : coinProfileList)
        if (p.coinType == currentCoinType) return p;
    // Reached when no profile has the current type, for example Custom with the Default list,
    // which then yields the star coin.
    return coinProfileList.front();
}

void CoinSpawnerData::PaintCoinPicture(CoinType type, Engine::Image& out) {
    const int size = out.width;
    // Sized anew on each run, since the pixels may have been released after an upload.
    out.pixels.assign(Engine::Image::ByteSize(size, out.height, Engine::ImageFormat::Rgba), 0);
    for (int py = 0; py < out.height; ++py) {
        for (int px = 0; px < size; ++px) {
            // The half pixel samples centres: at size 96, column 0 gives about -0.99 and column 95
            // about 0.99.
            const float x = (static_cast<float>(px) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
            const float y =
                1.0f - (static_cast<float>(py) + 0.5f) / static_cast<float>(size) * 2.0f;  // rows go down
            const Rgba c = Pixel(type, x, y);
            uint8_t* p = out.At(px, py);
            p[0] = static_cast<uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
            p[1] = static_cast<uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
            p[2] = static_cast<uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
            p[3] = static_cast<uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f));
        }
    }
    out.Touch();
}

Engine::ImagePtr CoinSpawnerData::DrawCoinPicture(CoinType type, int size) {
    // Painted when a renderer first uploads it (or someone reads it, after Paint()): a run without
    // a screen never paints coins. Once in a texture its pixels go; the painter can make them again.
    auto image = Engine::Image::Unpainted(size, size);
    image->debugName = "CoinPicture";
    // Captures the type by value because the painter runs after this call has returned.
    image->painter = [type](Engine::Image& out) { PaintCoinPicture(type, out); };
    image->releaseAfterUpload = true;
    return image;
}

CoinSpawnerData CoinSpawnerData::Default() {
    CoinSpawnerData data;
    data.currentCoinType = CoinType::StarCoin;
    for (CoinType t : {CoinType::StarCoin, CoinType::BlueDiamond, CoinType::Dollar})
        data.coinProfileList.push_back({t, DrawCoinPicture(t)});
    return data;
}

}  // namespace Game
