#include "game/cosmetic/CosmeticData.h"

#include "game/cosmetic/CosmeticIcon.h"

namespace Game {

Engine::ImagePtr CosmeticData::Icon(int style) const {
    Engine::ImagePtr& slot = icons->images[static_cast<size_t>(style)];
    if (!slot) {
        std::vector<CosmeticPart> all = look.parts;
        all.insert(all.end(), look.rings.begin(), look.rings.end());
        slot = CosmeticIcon::Render(all, iconWithBall, static_cast<CosmeticIcon::Style>(style));
    }
    return slot;
}

}  // namespace Game
