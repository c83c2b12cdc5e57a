#include "game/cosmetic/CosmeticData.h"

#include "game/cosmetic/CosmeticIcon.h"

namespace Game {

Engine::ImagePtr CosmeticData::Icon(int style) const {
    Engine::ImagePtr& slot = icons->images[static_cast<size_t>(style)];
    if (!slot) {
        // Painted when first shown or read (Image::Paint): a run without a screen never pays for it.
        std::vector<CosmeticPart> all = look.parts;
        all.insert(all.end(), look.rings.begin(), look.rings.end());
        // It holds no pixels until then, and lets them go again once the renderer has its texture.
        slot = Engine::Image::Unpainted(CosmeticIcon::IconSize, CosmeticIcon::IconSize);
        slot->releaseAfterUpload = true;
        slot->painter = [all = std::move(all), withBall = iconWithBall, style](Engine::Image& out) {
            Engine::ImagePtr painted = CosmeticIcon::Render(all, withBall, static_cast<CosmeticIcon::Style>(style));
            out.width = painted->width;
            out.height = painted->height;
            out.pixels = std::move(painted->pixels);
            out.Touch();
        };
    }
    return slot;
}

}  // namespace Game
