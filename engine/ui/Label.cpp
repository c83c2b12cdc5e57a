#include "engine/ui/Label.h"

namespace Engine::Ui {

namespace {
const Color UntaggedMarker{-1.0f, -1.0f, -1.0f, 1.0f};

bool SameSettings(const TextSettings& a, const TextSettings& b) {
    return a.fontSize == b.fontSize && a.color == b.color && a.alignH == b.alignH && a.alignV == b.alignV &&
           a.wrap == b.wrap && a.lineSpacing == b.lineSpacing && a.richText == b.richText &&
           a.bestFit == b.bestFit && a.minSize == b.minSize && a.maxSize == b.maxSize &&
           a.kerning == b.kerning && a.pixelSnap == b.pixelSnap;
}
}  // namespace

TextSettings Label::Settings(float ppu) const {
    TextSettings s;
    s.fontSize = fontSize * ppu;
    // A marker instead of the label's colour: untagged glyphs take the colour (and tint and fade)
    // when drawn, so a fading label keeps its layout.
    s.color = UntaggedMarker;
    s.alignH = alignH;
    s.alignV = alignV;
    s.wrap = wrap;
    s.lineSpacing = lineSpacing;
    s.richText = richText;
    s.bestFit = bestFit;
    s.minSize = minSize * ppu;
    s.maxSize = maxSize * ppu;
    return s;
}

bool Label::Matches(const Drawn& d) const {
    return d.text == text && d.fontSize == fontSize && d.alignH == alignH && d.alignV == alignV && d.wrap == wrap &&
           d.richText == richText && d.bestFit == bestFit && d.minSize == minSize && d.maxSize == maxSize &&
           d.lineSpacing == lineSpacing && d.font == font;
}

void Label::Store(Drawn& d) const {
    if (d.text != text) d.text = text;
    d.fontSize = fontSize;
    d.alignH = alignH;
    d.alignV = alignV;
    d.wrap = wrap;
    d.richText = richText;
    d.bestFit = bestFit;
    d.minSize = minSize;
    d.maxSize = maxSize;
    d.lineSpacing = lineSpacing;
    d.font = font;
}

bool Label::ContentChanged() const {
    return !Matches(drawn);
}

void Label::RememberContent() {
    Store(drawn);
}

// A size asked of a label reads no more than its quads are made from. A NaN never matches, so a
// label holding one is measured afresh every time.
bool Label::SizeInputsChanged() const {
    return !Matches(measured);
}

void Label::RememberSizeInputs() {
    Store(measured);
}

float Label::ResolvedFontSize() const {
    return cache.pixelsPerUnit > 0 ? cache.result.fontSize / cache.pixelsPerUnit : fontSize;
}

void Label::Populate(const MeshContext& ctx) {
    if (!ctx.fonts || !ctx.fonts->Valid() || !ctx.atlas || text.empty()) return;
    const float ppu = ctx.pixelsPerUnit > 0 ? ctx.pixelsPerUnit : 1.0f;
    const TextSettings settings = Settings(ppu);
    const Vec2 pixelSize = ctx.rect.size * ppu;
    // Glyph boxes stay valid while the atlas lives (pages never move), so only a Clear() of the
    // atlas (its glyph count dropping) forces a new layout.
    const uint64_t generation = ctx.atlas->GlyphCount() < cache.atlasGeneration ? 0 : cache.atlasGeneration;
    if (!cache.valid || cache.text != text || !SameSettings(cache.settings, settings) ||
        cache.size != pixelSize || cache.fonts != ctx.fonts || cache.atlas != ctx.atlas ||
        generation != cache.atlasGeneration) {
        cache.result = LayoutText(*ctx.fonts, *ctx.atlas, text, Vec2(0), pixelSize, settings);
        cache.text = text;
        cache.settings = settings;
        cache.size = pixelSize;
        cache.fonts = ctx.fonts;
        cache.atlas = ctx.atlas;
        cache.atlasGeneration = ctx.atlas->GlyphCount();
        cache.pixelsPerUnit = ppu;
        cache.valid = true;
    }
    const Color base = FinalColor(ctx.alpha);
    const auto& pages = ctx.atlas->Pages();
    const float inv = 1.0f / ppu;
    for (const GlyphQuad& g : cache.result.glyphs) {
        if (g.page < 0 || static_cast<size_t>(g.page) >= pages.size()) continue;
        Color c = base;
        if (g.color.x >= 0.0f) {  // <color> replaces the label's colour; the fade still applies
            c = g.color * Tint();
            c.w *= color.w * ctx.alpha;
        }
        ctx.AddRect(ctx.rect.min + g.min * inv, ctx.rect.min + g.max * inv, g.uvMin, g.uvMax, c,
                    pages[static_cast<size_t>(g.page)]);
    }
}

Vec2 Label::PreferredSize(const MeshContext& ctx) const {
    if (!ctx.fonts || !ctx.fonts->Valid()) return Vec2(0);
    const float ppu = ctx.pixelsPerUnit > 0 ? ctx.pixelsPerUnit : 1.0f;
    TextSettings s = Settings(ppu);
    s.bestFit = false;
    // Width unwrapped (a size fitter must not shrink-wrap the text to its own last width); height
    // as wrapped at the current width.
    const Vec2 oneLine = MeasureText(*ctx.fonts, text, s, Infinity);
    if (!wrap || !(ctx.rect.size.x > 0)) return oneLine / ppu;
    const Vec2 wrapped = MeasureText(*ctx.fonts, text, s, ctx.rect.size.x * ppu);
    return Vec2(oneLine.x, wrapped.y) / ppu;
}

}  // namespace Engine::Ui
