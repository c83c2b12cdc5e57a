#pragma once

#include <memory>

#include "engine/render/TextShaper.h"
#include "engine/text/Font.h"
#include "engine/text/GlyphAtlas.h"

namespace Engine {

// World labels in a TrueType face: the text module lays the text out in pixels at a fixed raster
// size on its glyph atlas, and this turns the result into label space, where a label's size is
// the font's em in world units. Labels are drawn scaled, so one raster size serves every distance.
class FontTextShaper final : public ITextShaper {
public:
    FontTextShaper(FontFamily fonts, std::shared_ptr<GlyphAtlas> atlas, float rasterPixels = 64.0f);

    ShapedText Shape(const std::string& text, float size) override;
    GlyphAtlas& Atlas() { return *atlas; }

private:
    FontFamily fonts;
    std::shared_ptr<GlyphAtlas> atlas;
    float rasterPixels;
};

}  // namespace Engine
