/*
 * Turns styled text into positioned glyph quads. Shape makes one item per kept character with its
 * face, glyph, advance and kerning; BreakLines groups the items into lines measured from the top
 * of the block; LayoutText then aligns the block in the rect and fetches glyphs from the atlas.
 * MeasureText stops after line breaking, so it needs no atlas. Lines refer to items by index, so
 * they must be used with the same item list they were broken from.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/text/RichText.h"
#include "engine/text/Utf8.h"

namespace Engine {

namespace {

// One visible character with everything line breaking needs.
struct Item {
    char32_t cp = 0;
    // Borrowed from the FontFamily, which must outlive the items.
    const Font* face = nullptr;
    int glyph = 0;
    float size = 0;
    float advance = 0;
    float kern = 0;  // adjustment against the previous character, dropped at a line start
    Color color{1.0f};
};

// These are the places where a line may wrap. Newline is left out because BreakLines handles it
// first, as a forced break.
bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

struct Shaped {
    std::vector<Item> items;
};

// Runs of styled text become items at a given base size; `scale` multiplies sizes from tags.
std::vector<Item> Shape(const FontFamily& fonts, const std::vector<TextRun>& runs, const TextSettings& s,
                        float baseSize) {
    std::vector<Item> items;
    // Tag sizes follow the base size: with fontSize 32 and a trial size of 16, a tag size of 48
    // becomes 24. The check avoids dividing by zero.
    const float scale = s.fontSize > 0 ? baseSize / s.fontSize : 1.0f;
    const Item* prev = nullptr;
    for (const TextRun& run : runs) {
        const Font* face = fonts.Face(run.style.bold);
        const float size = run.style.size ? *run.style.size * scale : baseSize;
        const Color color = run.style.color ? *run.style.color : s.color;
        for (char32_t c : run.text) {
            // Dropping the carriage return makes a CR LF pair count as one newline.
            if (c == U'\r') continue;
            if (c < 0x20 && c != U'\n' && c != U'\t') continue;
            Item it;
            it.cp = c;
            it.face = face;
            it.size = size;
            it.color = color;
            // A newline stays in the list with no glyph or advance, so BreakLines can see it and
            // item indexes still count it.
            if (c != U'\n') {
                // A tab is measured as a single space; there are no tab stops.
                const char32_t shown = c == U'\t' ? U' ' : c;
                it.glyph = face->GlyphIndex(shown);
                if (it.glyph == 0) it.glyph = face->GlyphIndex(ReplacementCharacter);
                it.advance = face->Advance(it.glyph, size);
                // Kerning needs both glyphs from one face at one size, so it is skipped where the
                // style changes either, and after a newline.
                if (s.kerning && prev && prev->face == face && prev->size == size && prev->cp != U'\n')
                    it.kern = face->Kerning(prev->glyph, it.glyph, size);
            }
            items.push_back(it);
            // Points into the vector, which may move when it grows, so it has to be set again
            // after each push and read before the next one.
            prev = &items.back();
        }
    }
    return items;
}

struct Broken {
    std::vector<TextLine> lines;
    Vec2 size{0};
    bool brokeWord = false;
};

// Fills each line greedily. With advances of 10 and a width of 50, "aaa bbb" reaches 60 at the
// second b, so the line ends at the space and the next starts at the first b. Empty input still
// gives one empty line.
Broken BreakLines(const FontFamily& fonts, const std::vector<Item>& items, const TextSettings& s,
                  float baseSize, float maxWidth) {
    Broken out;
    const bool wrap = s.wrap && std::isfinite(maxWidth);
    const float limit = maxWidth + 0.001f;  // float sums of advances must not wrap a line that fits exactly
    size_t start = 0;
    const size_t n = items.size();
    auto finish = [&](size_t from, size_t to) {  // [from, to) visible characters of one line
        TextLine line;
        line.firstChar = from;
        line.charCount = to - from;
        float x = 0, width = 0;
        FontMetrics m{};
        bool any = false;
        for (size_t k = from; k < to; ++k) {
            const Item& it = items[k];
            x += (k == from ? 0.0f : it.kern) + it.advance;
            // Width follows the last character that is not a space, so trailing spaces do not
            // shift centred or right-aligned lines.
            if (!IsSpace(it.cp)) width = x;
            const FontMetrics im = it.face->Metrics(it.size);
            if (!any) {
                m = im;
                any = true;
            } else {
                m.ascent = std::max(m.ascent, im.ascent);
                // Descent is negative, so the smallest value is the deepest one.
                m.descent = std::min(m.descent, im.descent);
                m.lineGap = std::max(m.lineGap, im.lineGap);
            }
        }
        // A blank line has no characters to measure, so it takes the regular face at the base
        // size.
        if (!any) m = fonts.regular->Metrics(baseSize);
        line.width = width;
        // Spacing changes the distance to the next line but not the baseline within this one.
        // Ascent 30, descent -8 and gap 2 give 40, or 60 at a spacing of 1.5.
        line.height = m.LineHeight() * s.lineSpacing;
        line.top = out.size.y;
        line.baseline = line.top + m.ascent;
        out.size.y += line.height;
        out.size.x = std::max(out.size.x, width);
        out.lines.push_back(line);
    };

    while (true) {
        float x = 0;
        size_t lastSpace = SIZE_MAX;
        size_t k = start;
        bool ended = false;
        for (; k < n; ++k) {
            const Item& it = items[k];
            if (it.cp == U'\n') {
                finish(start, k);
                start = k + 1;
                ended = true;
                break;
            }
            const float step = (k == start ? 0.0f : it.kern) + it.advance;
            // Spaces never cause a wrap and may hang past the edge. Requiring k > start leaves at
            // least one character on the line, so a glyph wider than the rect cannot stall the
            // loop.
            if (wrap && !IsSpace(it.cp) && x + step > limit && k > start) {
                if (lastSpace != SIZE_MAX) {
                    finish(start, lastSpace);
                    start = lastSpace + 1;
                    while (start < n && IsSpace(items[start].cp)) ++start;
                } else {
                    // No space to break at, so the word is split before this character, which then
                    // opens the next line.
                    finish(start, k);
                    start = k;
                    out.brokeWord = true;
                }
                ended = true;
                break;
            }
            if (IsSpace(it.cp)) lastSpace = k;
            x += step;
        }
        if (!ended) {
            finish(start, n);
            break;
        }
        if (start >= n && items.back().cp != U'\n') break;
        if (start >= n) {  // text ending in a newline keeps its empty last line
            finish(n, n);
            break;
        }
    }
    return out;
}

std::vector<TextRun> Runs(std::string_view utf8, const TextSettings& s) {
    return s.richText ? RichText::Parse(utf8) : RichText::Plain(utf8);
}

// A split word counts as not fitting even when the block is small enough; best fit relies on this
// to prefer a smaller size.
bool Fits(const Broken& b, Vec2 rectSize) {
    return !b.brokeWord && b.size.y <= rectSize.y + 0.001f && b.size.x <= rectSize.x + 0.001f;
}

}  // namespace

Vec2 MeasureText(const FontFamily& fonts, std::string_view utf8, const TextSettings& s, float maxWidth) {
    if (!fonts.Valid()) return Vec2(0);
    const auto runs = Runs(utf8, s);
    const auto items = Shape(fonts, runs, s, s.fontSize);
    // Text with no items measures zero, whereas LayoutText gives it one empty line with a height.
    if (items.empty()) return Vec2(0);
    return BreakLines(fonts, items, s, s.fontSize, maxWidth).size;
}

TextLayoutResult LayoutText(const FontFamily& fonts, GlyphAtlas& atlas, std::string_view utf8, Vec2 rectMin,
                            Vec2 rectSize, const TextSettings& s) {
    TextLayoutResult result;
    if (!fonts.Valid()) return result;
    const auto runs = Runs(utf8, s);

    float size = s.fontSize;
    std::vector<Item> items;
    Broken broken;
    // Binary search over whole sizes, treating any size above a failed one as failing too. From 10
    // to 64 it tries 37 first, then 51 if that fits or 23 if it does not.
    if (s.bestFit) {
        int lo = static_cast<int>(std::ceil(std::max(1.0f, s.minSize)));
        int hi = static_cast<int>(std::floor(std::max(s.maxSize, static_cast<float>(lo))));
        int best = -1;
        while (lo <= hi) {
            const int mid = lo + (hi - lo) / 2;
            auto tryItems = Shape(fonts, runs, s, static_cast<float>(mid));
            Broken b = BreakLines(fonts, tryItems, s, static_cast<float>(mid), rectSize.x);
            if (Fits(b, rectSize)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        size = best > 0 ? static_cast<float>(best) : std::ceil(std::max(1.0f, s.minSize));
    }
    // Shapes again at the chosen size, because the last size tried need not be the best one.
    items = Shape(fonts, runs, s, size);
    broken = BreakLines(fonts, items, s, size, rectSize.x);

    result.fontSize = size;
    result.brokeWord = broken.brokeWord;
    result.fits = Fits(broken, rectSize);
    result.size = broken.size;

    float top = rectMin.y;
    if (s.alignV == TextAlignV::Middle)
        top = rectMin.y + (rectSize.y - broken.size.y) * 0.5f;
    else if (s.alignV == TextAlignV::Bottom)
        top = rectMin.y + rectSize.y - broken.size.y;
    if (s.pixelSnap) top = std::nearbyint(top);

    float blockLeft = Infinity;
    int lineIndex = 0;
    result.glyphs.reserve(items.size());
    // Works on a copy of the line, whose top and baseline are moved into the output space before
    // it is stored.
    for (TextLine line : broken.lines) {
        float x = rectMin.x;
        if (s.alignH == TextAlignH::Center)
            x = rectMin.x + (rectSize.x - line.width) * 0.5f;
        else if (s.alignH == TextAlignH::Right)
            x = rectMin.x + rectSize.x - line.width;
        if (s.pixelSnap) x = std::nearbyint(x);
        line.x = x;
        blockLeft = std::min(blockLeft, x);
        float baseline = top + line.baseline;
        // Rounded again because adding a line's own baseline can bring back a fraction after top
        // was snapped.
        if (s.pixelSnap) baseline = std::nearbyint(baseline);
        float pen = x;
        for (size_t k = line.firstChar; k < line.firstChar + line.charCount; ++k) {
            const Item& it = items[k];
            if (k != line.firstChar) pen += it.kern;
            if (!IsSpace(it.cp)) {
                const AtlasGlyph& g = atlas.Get(*it.face, it.glyph, it.size);
                if (g.page >= 0) {
                    // An 18 pixel glyph made at 20 is drawn at 0.9, with its offsets and box
                    // shrunk alike.
                    const float scale = it.size / g.rasterSize;
                    GlyphQuad q;
                    // Only the drawn position is rounded, and only for unscaled glyphs. The pen
                    // keeps its fraction, so rounding errors do not add up along the line.
                    const float penX = s.pixelSnap && scale == 1.0f ? std::nearbyint(pen) : pen;
                    q.min = Vec2(penX + static_cast<float>(g.offsetX) * scale,
                                 baseline + static_cast<float>(g.offsetY) * scale);
                    q.max = q.min + Vec2(static_cast<float>(g.width), static_cast<float>(g.height)) * scale;
                    q.uvMin = g.uvMin;
                    q.uvMax = g.uvMax;
                    q.color = it.color;
                    q.page = g.page;
                    q.codePoint = it.cp;
                    q.line = lineIndex;
                    result.glyphs.push_back(q);
                }
            }
            // Spaces and glyphs without a page add no quad but still move the pen.
            pen += it.advance;
        }
        line.top += top;
        line.baseline = baseline;
        result.lines.push_back(line);
        ++lineIndex;
    }
    result.origin = Vec2(std::isfinite(blockLeft) ? blockLeft : rectMin.x, top);
    return result;
}

}  // namespace Engine
