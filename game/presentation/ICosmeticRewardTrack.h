#pragma once

namespace Game {

// What the win screen asks of the cosmetics: whether the level-end reward track is used up. While
// it is not, the reward progress panel takes the win panel's place. Without a cosmetic manager in
// the scene the win panel stays. The cosmetic manager (ICosmeticManager) is one of these.
class ICosmeticRewardTrack {
public:
    virtual ~ICosmeticRewardTrack() = default;
    virtual bool CheckOverMaxLevel() const = 0;
};

}  // namespace Game
