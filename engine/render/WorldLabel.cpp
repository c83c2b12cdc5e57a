/*
 * Registers the label while enabled and caches its shaped text. The destructor unregisters too,
 * which does nothing after OnDisable has set the slot to -1.
 */
#include "engine/render/WorldLabel.h"

#include "engine/render/RenderRegistry.h"

namespace Engine {

WorldLabel::~WorldLabel() {
    RenderRegistry<WorldLabel>::Remove(this, registrySlot);
}
void WorldLabel::OnEnable() {
    RenderRegistry<WorldLabel>::Add(this, registrySlot);
}
void WorldLabel::OnDisable() {
    RenderRegistry<WorldLabel>::Remove(this, registrySlot);
}

const ShapedText& WorldLabel::Shaped(ITextShaper& shaper) {
    // Shapers are compared by address, so changes inside the same one do not reshape.
    if (cachedShaper != &shaper || cachedText != text || cachedSize != size) {
        cache = shaper.Shape(text, size);
        cachedShaper = &shaper;
        cachedText = text;
        cachedSize = size;
    }
    return cache;
}

}  // namespace Engine
