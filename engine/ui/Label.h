#pragma once

#include <string>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace Engine::Ui {

// Text in the element's rect, with the markup of RichText (<color>, <b>, <size>) when richText is
// on. Sizes are in canvas units; the text is laid out at screen resolution (size times the canvas
// scale factor) so it stays crisp on every screen. The layout is kept until the text, a setting,
// the rect or the scale changes.
class Label final : public Graphic {
public:
    Label() { raycastTarget = false; }  // text on a button should not steal its hits

    std::string text;
    float fontSize = 40;
    TextAlignH alignH = TextAlignH::Center;
    TextAlignV alignV = TextAlignV::Middle;
    bool wrap = true;
    bool richText = true;
    bool bestFit = false;
    float minSize = 10;
    float maxSize = 40;
    float lineSpacing = 1.0f;
    // Another face for this label; null uses the UiSystem's default fonts.
    const FontFamily* font = nullptr;

    void SetText(std::string value) { text = std::move(value); }
    const std::string& Text() const { return text; }

    void Populate(const MeshContext& ctx) override;
    Vec2 PreferredSize(const MeshContext& ctx) const override;

    // The layout of the last draw, in screen pixels relative to the rect's top-left corner.
    const TextLayoutResult& LastLayout() const { return cache.result; }
    // The size best fit chose in the last draw, in canvas units.
    float ResolvedFontSize() const;

protected:
    bool ContentChanged() const override;
    void RememberContent() override;
    bool SizeInputsChanged() const override;
    void RememberSizeInputs() override;

private:
    // What the kept quads were made from (the rest is in the layout cache).
    struct Drawn {
        std::string text;
        float fontSize = 0;
        TextAlignH alignH = TextAlignH::Center;
        TextAlignV alignV = TextAlignV::Middle;
        bool wrap = true, richText = true, bestFit = false;
        float minSize = 0, maxSize = 0, lineSpacing = 0;
        const FontFamily* font = nullptr;
    };
    bool Matches(const Drawn& d) const;
    void Store(Drawn& d) const;
    Drawn drawn;
    Drawn measured;  // what the last preferred size was asked of

    TextSettings Settings(float pixelsPerUnit) const;
    struct Cache {
        std::string text;
        TextSettings settings;
        Vec2 size{-1};
        const FontFamily* fonts = nullptr;
        const GlyphAtlas* atlas = nullptr;
        uint64_t atlasGeneration = 0;
        TextLayoutResult result;
        float pixelsPerUnit = 0;
        bool valid = false;
    };
    Cache cache;
};

}  // namespace Engine::Ui
