#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Image.h"
#include "engine/text/Font.h"

namespace Engine {

// Where one rasterised glyph sits: its page, its pixel box in the page and its box relative to the
// pen on the baseline, all at the raster size it was made at (`rasterSize`).
struct AtlasGlyph {
    int page = -1;  // -1: nothing to draw (a space)
    int x = 0, y = 0, width = 0, height = 0;
    int offsetX = 0, offsetY = 0;
    float rasterSize = 0;
    Vec2 uvMin{0}, uvMax{0};
};

// Glyphs rasterised on demand into RGBA pages (white, coverage in alpha). A glyph is made at the
// smallest of a few raster sizes that is at least the size asked for and drawn scaled down from it,
// so a label animating its size does not fill the atlas with one copy per size. When a page is
// full a new page starts: existing glyphs never move, so quads made earlier in the frame stay valid.
// Each page's Image version moves on whenever pixels are added, for the renderer to re-upload.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024);

    static const std::vector<float>& RasterSizes();
    static float RasterSizeFor(float pixelSize);

    const AtlasGlyph& Get(const Font& font, int glyph, float pixelSize);

    const std::vector<ImagePtr>& Pages() const { return pages; }
    int PageSize() const { return pageSize; }
    size_t GlyphCount() const { return glyphs.size(); }
    // Sum of the pages' versions; moves whenever any page changes.
    uint64_t Version() const { return version; }
    void Clear();

private:
    struct Key {
        uint64_t font;
        int glyph;
        float size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            uint64_t h = k.font * 0x9E3779B97F4A7C15ull;
            h ^= static_cast<uint64_t>(static_cast<uint32_t>(k.glyph)) + 0x7F4A7C15ull + (h << 6) + (h >> 2);
            h ^= static_cast<uint64_t>(k.size * 16.0f) + (h << 6) + (h >> 2);
            return static_cast<size_t>(h);
        }
    };
    bool Place(int w, int h, int& page, int& x, int& y);
    void NewPage();

    int pageSize;
    std::vector<ImagePtr> pages;
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    uint64_t version = 0;
};

}  // namespace Engine
