#pragma once

#include <cstdint>
#include <memory>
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

// Glyphs placed on demand on coverage pages (one byte a pixel, drawn as white with it as alpha). A
// glyph is made at the smallest of a few raster sizes that is at least the size asked for and drawn
// scaled down from it, so a label animating its size does not fill the atlas with one copy per size.
// When a page is full a new page starts: existing glyphs never move, so quads made earlier in the
// frame stay valid.
//
// Laying text out needs only each glyph's box, so Get() places the box and leaves the pixels for
// later: a page is an Image painted on first need (Image::Paint, which the renderer calls before
// an upload), and painting rasterises the glyphs placed since the last time. A run with no screen
// never allocates or rasterises a page. A page's version moves on when it is painted.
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
    // Glyphs placed on a page and not rasterised yet; shared with the page's painter, which may run
    // after the atlas is gone (a draw list still holding the page).
    struct PendingGlyph {
        std::shared_ptr<const Font> font;
        int glyph = 0;
        float size = 0;
        int x = 0, y = 0, width = 0, height = 0;
    };
    using Pending = std::vector<PendingGlyph>;
    static void PaintPage(Image& page, Pending& pending);

    bool Place(int w, int h, int& page, int& x, int& y);
    void NewPage();

    int pageSize;
    std::vector<ImagePtr> pages;
    std::vector<std::shared_ptr<Pending>> pending;  // one per page
    std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;
    uint64_t version = 0;
};

}  // namespace Engine
