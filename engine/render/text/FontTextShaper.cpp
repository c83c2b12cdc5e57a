/*
 * Lays text out at one fixed raster size through LayoutText, then scales and flips each glyph quad
 * into label space.
 */
#include "engine/render/text/FontTextShaper.h"

#include <utility>

#include "engine/text/TextLayout.h"

namespace Engine {

// A null atlas is replaced by a new one, and a raster size that is zero, negative or NaN becomes
// 64.
FontTextShaper::FontTextShaper(FontFamily f, std::shared_ptr<GlyphAtlas> a, float raster)
    : fonts(std::move(f)),
      atlas(a ? std::move(a) : std::make_shared<GlyphAtlas>()),
      rasterPixels(raster > 0 ? raster : 64.0f) {}

ShapedText FontTextShaper::Shape(const std::string& text, float size) {
    ShapedText out;
    // Written as !(size > 0) so that NaN also returns the empty result.
    if (!fonts.Valid() || text.empty() || !(size > 0)) return out;
    TextSettings settings;
    settings.fontSize = rasterPixels;
    settings.wrap = false;
    settings.pixelSnap = false;
    settings.alignH = TextAlignH::Left;
    settings.alignV = TextAlignV::Top;
    const TextLayoutResult layout = LayoutText(fonts, *atlas, text, Vec2(0), Vec2(1e6f), settings);
    const float s = size / rasterPixels;
    // Pixels run down from the top of the block; label space runs up from its top edge.
    for (const GlyphQuad& g : layout.glyphs) {
        ShapedGlyph q;
        // Negating y swaps the ends, so max.y supplies the new minimum: at s = 0.5, y from 10 to
        // 30 becomes -15 to -5.
        q.min = Vec2(g.min.x * s, -g.max.y * s);
        q.max = Vec2(g.max.x * s, -g.min.y * s);
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.page = g.page;
        out.quads.push_back(q);
    }
    out.pages = atlas->Pages();
    out.boundsMin = Vec2(0, -layout.size.y * s);
    out.boundsMax = Vec2(layout.size.x * s, 0);
    return out;
}

}  // namespace Engine
