#include "engine/text/GlyphAtlas.h"

#include <algorithm>
#include <string>

namespace Engine {

namespace {
// Two pixels of empty space round each glyph, so bilinear filtering of a scaled glyph never
// picks up its neighbour.
constexpr int Padding = 2;
}  // namespace

GlyphAtlas::GlyphAtlas(int size) : pageSize(std::clamp(size, 64, 4096)) {}

const std::vector<float>& GlyphAtlas::RasterSizes() {
    static const std::vector<float> sizes{12, 16, 20, 24, 32, 40, 48, 64, 80, 96, 128};
    return sizes;
}

float GlyphAtlas::RasterSizeFor(float pixelSize) {
    const auto& sizes = RasterSizes();
    for (float s : sizes)
        if (s >= pixelSize) return s;
    return sizes.back();  // bigger text is scaled up from the largest raster
}

void GlyphAtlas::NewPage() {
    auto image = std::make_shared<Image>(pageSize, pageSize);
    // White everywhere so filtering at glyph edges blends towards white, not black.
    for (size_t i = 0; i < image->pixels.size(); i += 4) {
        image->pixels[i] = image->pixels[i + 1] = image->pixels[i + 2] = 255;
    }
    image->debugName = "GlyphAtlas page " + std::to_string(pages.size());
    image->Touch();
    ++version;
    pages.push_back(std::move(image));
    shelfX = shelfY = shelfHeight = 0;
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
    const int pw = w + Padding, ph = h + Padding;
    if (pw > pageSize || ph > pageSize) return false;
    if (pages.empty()) NewPage();
    if (shelfX + pw > pageSize) {  // next shelf
        shelfY += shelfHeight;
        shelfX = 0;
        shelfHeight = 0;
    }
    if (shelfY + ph > pageSize) NewPage();
    page = static_cast<int>(pages.size()) - 1;
    x = shelfX + Padding / 2;
    y = shelfY + Padding / 2;
    shelfX += pw;
    shelfHeight = std::max(shelfHeight, ph);
    return true;
}

const AtlasGlyph& GlyphAtlas::Get(const Font& font, int glyph, float pixelSize) {
    const float raster = RasterSizeFor(pixelSize);
    const Key key{font.Id(), glyph, raster};
    auto it = glyphs.find(key);
    if (it != glyphs.end()) return it->second;

    AtlasGlyph g;
    g.rasterSize = raster;
    Font::Bitmap bm = font.Rasterize(glyph, raster);
    g.offsetX = bm.offsetX;
    g.offsetY = bm.offsetY;
    g.width = bm.width;
    g.height = bm.height;
    if (bm.width > 0 && bm.height > 0 && Place(bm.width, bm.height, g.page, g.x, g.y)) {
        Image& img = *pages[static_cast<size_t>(g.page)];
        for (int row = 0; row < bm.height; ++row) {
            for (int col = 0; col < bm.width; ++col) {
                img.At(g.x + col, g.y + row)[3] =
                    bm.alpha[static_cast<size_t>(row) * static_cast<size_t>(bm.width) +
                             static_cast<size_t>(col)];
            }
        }
        img.Touch();
        ++version;
        const float inv = 1.0f / static_cast<float>(pageSize);
        g.uvMin = Vec2(static_cast<float>(g.x), static_cast<float>(g.y)) * inv;
        g.uvMax = Vec2(static_cast<float>(g.x + g.width), static_cast<float>(g.y + g.height)) * inv;
    } else {
        g.page = -1;
    }
    return glyphs.emplace(key, g).first->second;
}

void GlyphAtlas::Clear() {
    glyphs.clear();
    pages.clear();
    shelfX = shelfY = shelfHeight = 0;
    ++version;
}

}  // namespace Engine
