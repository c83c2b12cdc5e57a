#pragma once

#include <cstdint>

#include "game/cosmetic/CosmeticFlags.h"

namespace Game {

// What the store offers for the selected item: at most one action button is shown.
enum class StoreAction {
    None,      // nothing can be done with it (no action flag)
    Locked,    // a level-end reward not reached yet: "Unlock at Level " and its order instead
    Select,    // owned, not worn: wear it
    Selected,  // owned and worn
    Buy,       // for money
    Rewarded,  // for a rewarded advert
    Free,      // taken for nothing
};

// The store's rule for an item, first match wins: locked, owned (select / selected), priced,
// rewarded, free.
inline StoreAction ChooseStoreAction(const CosmeticFlags& flags, bool worn) {
    if (flags.showed && !flags.unlocked) return StoreAction::Locked;
    if (flags.purchased) return worn ? StoreAction::Selected : StoreAction::Select;
    if (flags.priced) return StoreAction::Buy;
    if (flags.rewarded) return StoreAction::Rewarded;
    if (flags.free) return StoreAction::Free;
    return StoreAction::None;
}

// Money is tested against the live balance, both when the item is shown and again at the click.
inline bool CanAfford(int32_t balance, int32_t cost) {
    return cost >= 0 && balance >= cost;
}

}  // namespace Game
