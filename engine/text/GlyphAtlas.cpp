/*
 * Packs glyphs into square coverage pages and remembers where they went. Get looks up the font,
 * glyph and raster size; on a miss it measures the box, asks Place for room and queues the glyph
 * on the page's pending list. Pixels come later, when the page's painter runs PaintPage. The
 * painter shares ownership of that list, so a page can still be painted after the atlas has
 * dropped it.
 */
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

// Picks the first listed size not below the request: 18 gives 20, while 200 gives 128 and is drawn
// at about 1.56 times.
float GlyphAtlas::RasterSizeFor(float pixelSize) {
    const auto& sizes = RasterSizes();
    for (float s : sizes)
        if (s >= pixelSize) return s;
    return sizes.back();  // bigger text is scaled up from the largest raster
}

void GlyphAtlas::NewPage() {
    ImagePtr image = Image::Unpainted(pageSize, pageSize, ImageFormat::Coverage);
    image->debugName = "GlyphAtlas page " + std::to_string(pages.size());
    ++version;
    pages.push_back(std::move(image));
    // Pages and pending lists grow together, because Get uses one index for both.
    pending.push_back(std::make_shared<Pending>());
    shelfX = shelfY = shelfHeight = 0;
}

void GlyphAtlas::PaintPage(Image& page, Pending& work) {
    // A page that already has pixels keeps them, so only newly queued glyphs are drawn.
    if (!page.HasPixels()) page.pixels.assign(page.ByteSize(), 0);
    for (const PendingGlyph& g : work) {
        if (g.x < 0 || g.y < 0 || g.x + g.width > page.width || g.y + g.height > page.height) continue;
        g.font->RasterizeInto(g.glyph, g.size, page.At(g.x, g.y), g.width, g.height, page.width);
    }
    // Emptying the list also lets go of the fonts it kept alive.
    work.clear();
    page.Touch();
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
    // Half the padding goes before the glyph and half after, so neighbours end up two pixels
    // apart.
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
    const Font::Bitmap box = font.Box(glyph, raster);
    g.offsetX = box.offsetX;
    g.offsetY = box.offsetY;
    g.width = box.width;
    g.height = box.height;
    if (box.width > 0 && box.height > 0 && Place(box.width, box.height, g.page, g.x, g.y)) {
        const size_t index = static_cast<size_t>(g.page);
        std::shared_ptr<Pending> work = pending[index];
        work->push_back(PendingGlyph{font.shared_from_this(), glyph, raster, g.x, g.y, g.width, g.height});
        Image& page = *pages[index];
        if (!page.painter) page.painter = [work](Image& img) { PaintPage(img, *work); };
        ++version;
        const float inv = 1.0f / static_cast<float>(pageSize);
        g.uvMin = Vec2(static_cast<float>(g.x), static_cast<float>(g.y)) * inv;
        g.uvMax = Vec2(static_cast<float>(g.x + g.width), static_cast<float>(g.y + g.height)) * inv;
    } else {
        // Empty boxes and glyphs too big for a page are cached too, so they are not measured
        // again.
        g.page = -1;
    }
    return glyphs.emplace(key, g).first->second;
}

void GlyphAtlas::Clear() {
    glyphs.clear();
    pages.clear();
    pending.clear();
    shelfX = shelfY = shelfHeight = 0;
    ++version;
}

}  // namespace Engine
