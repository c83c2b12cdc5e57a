#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Image.h"

namespace Engine {

// One glyph of shaped text: a rectangle in label space (x right, y up, in world units for the
// requested size) and its rectangle on an atlas page (uv 0..1, v down).
struct ShapedGlyph {
    Vec2 min{0.0f};    // bottom-left
    Vec2 max{0.0f};    // top-right
    Vec2 uvMin{0.0f};  // uv of the top-left corner
    Vec2 uvMax{0.0f};  // uv of the bottom-right corner
    int page = 0;      // index into ShapedText::pages
};

struct ShapedText {
    std::vector<ShapedGlyph> quads;
    std::vector<ImagePtr> pages;  // atlas images the glyphs sit on
    Vec2 boundsMin{0.0f};
    Vec2 boundsMax{0.0f};
    const ImagePtr* Page(int index) const {
        return index >= 0 && index < static_cast<int>(pages.size()) && pages[static_cast<size_t>(index)]
                   ? &pages[static_cast<size_t>(index)]
                   : nullptr;
    }
};

// Lays text out into glyph quads on atlas pages. World labels go through this so the renderer does
// not care where glyphs come from: the built-in block font here, or the text module's TrueType
// layout and glyph atlas through FontTextShaper (engine/render/text).
class ITextShaper {
public:
    virtual ~ITextShaper() = default;
    virtual ShapedText Shape(const std::string& text, float size) = 0;
};

// A 5 x 7 block font made in code (digits, Latin capitals, lower case drawn as capitals, and
// + - x * / . , : ! ? % ' " ( ) #): enough for number labels and debug text with no font file.
class BuiltinTextShaper final : public ITextShaper {
public:
    BuiltinTextShaper();
    ShapedText Shape(const std::string& text, float size) override;
    const ImagePtr& Atlas() const { return atlas; }

private:
    ImagePtr atlas;
};

}  // namespace Engine
