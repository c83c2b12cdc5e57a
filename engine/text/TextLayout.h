#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Math.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"

namespace Engine {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

struct TextSettings {
    float fontSize = 32;  // em size in pixels
    Color color = Colors::White;
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
    bool wrap = true;          // break lines at spaces to stay inside the rect's width
    float lineSpacing = 1.0f;  // multiplies the font's line height
    bool richText = true;
    // Best fit: the largest whole size between minSize and maxSize at which the text fits the rect
    // without splitting a word; minSize when nothing fits. Sizes written in <size=n> scale along.
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 64;
    bool kerning = true;
    bool pixelSnap = true;  // whole-pixel pens for crisp screen text; off for world-space labels
};

// One glyph to draw: a box in pixels (y down) and its place in an atlas page.
struct GlyphQuad {
    Vec2 min{0}, max{0};
    Vec2 uvMin{0}, uvMax{0};
    Color color{1.0f};
    int page = 0;
    char32_t codePoint = 0;
    int line = 0;
};

struct TextLine {
    size_t firstChar = 0;  // index into the visible characters
    size_t charCount = 0;
    float width = 0;  // advance width without trailing spaces
    float top = 0;    // relative to the top of the text block
    float height = 0;
    float baseline = 0;  // relative to the top of the text block
    float x = 0;         // left of the line in the output space
};

struct TextLayoutResult {
    std::vector<GlyphQuad> glyphs;
    std::vector<TextLine> lines;
    Vec2 origin{0};      // top-left of the text block in the output space
    Vec2 size{0};        // widest line by the sum of line heights
    float fontSize = 0;  // the size used (differs from the settings under best fit)
    bool fits = true;    // inside the rect without splitting a word
    bool brokeWord = false;
};

// Lays text out in a rect given by its top-left corner and size, in pixels, y down. Glyphs come
// from the atlas, which rasterises any it has not made yet.
TextLayoutResult LayoutText(const FontFamily& fonts, GlyphAtlas& atlas, std::string_view utf8, Vec2 rectMin,
                            Vec2 rectSize, const TextSettings& settings);

// The size the text needs at settings.fontSize, wrapped at maxWidth (Infinity: one line per
// paragraph). Needs no atlas.
Vec2 MeasureText(const FontFamily& fonts, std::string_view utf8, const TextSettings& settings,
                 float maxWidth = Infinity);

}  // namespace Engine
