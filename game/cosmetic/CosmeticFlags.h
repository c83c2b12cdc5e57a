#pragma once

namespace Game {

// The kinds of items a store tab shows.
enum class CosmeticType { Skin = 0, Costume = 1, Accessory = 2 };

// The state of one cosmetic item. The order of the fields is the order the design lists them in.
struct CosmeticFlags {
    bool allowed = false;     // takes part in the game at all; never listed otherwise
    bool purchased = false;   // owned: may be worn
    bool eventBased = false;  // carried by the remote properties only
    bool available = false;   // listed in the store even when not owned
    bool showed = false;      // shown (as a locked silhouette until unlocked) even when not owned
    bool unlocked = false;    // the lock is lifted; for a reward item, the reward was earned
    bool free = false;
    bool rewarded = false;
    bool priced = false;

    bool operator==(const CosmeticFlags&) const = default;
};

}  // namespace Game
