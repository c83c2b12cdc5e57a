#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/TextShaper.h"

namespace Engine {

// Text standing in the world (number labels over enemies, walls and bonus pieces), drawn from a
// glyph atlas after the opaque geometry, blended and depth tested.
//
// A fixed label lies in its transform's right/up plane and reads correctly from a camera looking
// along the label's forward; a billboard turns to the camera's right/up every frame.
//
// Labels usually sit on or just in front of what they name (a wall, a tag's backing), which is
// seldom parallel to the screen: the renderer draws each one a little nearer the camera along the
// camera's rays (the same place on screen), so the surface behind never cuts into its glyphs. A
// label far enough to be only a few pixels high fades out rather than losing thin glyphs.
class WorldLabel final : public Component {
public:
    enum class Alignment { Left, Center, Right };

    WorldLabel() = default;
    explicit WorldLabel(std::string t, float sizeInWorldUnits = 1.0f, Color c = Colors::White)
        : text(std::move(t)), size(sizeInWorldUnits), color(c) {}
    ~WorldLabel() override;

    std::string text;
    float size = 1.0f;  // line height in world units
    Color color = Colors::White;
    bool billboard = false;
    Alignment alignment = Alignment::Center;
    // A rim drawn round every glyph, `outlineWidth` line heights wide (0: none), so a label reads on
    // any colour behind it. A broad rim (over a tenth of a line) fills the glyphs' holes as well and
    // hides another label behind.
    Color outlineColor = Colors::Black;
    float outlineWidth = 0.0f;

    // Shaped text, kept until the text or size changes.
    const ShapedText& Shaped(ITextShaper& shaper);

    int32_t& RegistrySlot() { return registrySlot; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    ShapedText cache;
    std::string cachedText;
    float cachedSize = -1;
    ITextShaper* cachedShaper = nullptr;
    int32_t registrySlot = -1;
};

}  // namespace Engine
