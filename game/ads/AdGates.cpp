/*
 * Asks for an interstitial on the way to the next level once three checks pass in turn: remote
 * switch, level index, ads manager.
 */
#include "game/ads/AdGates.h"

#include "game/ads/AdsManager.h"
#include "game/level/LevelAdGates.h"
#include "game/remote/DefaultValueKeys.h"
#include "game/remote/MonetizationRemoteKeys.h"
#include "game/remote/PublisherExtension.h"

namespace Game {

bool AdGates::EnableInterAdOnNextButtonClicked() {
    return PublisherExtension::GetRemoteBool(MonetizationRemoteKeys::EnableInterAdOnNextLevelButtonClicked,
                                             DefaultValueKeys::EnableInterAdOnNextLevelButtonClicked);
}

bool AdGates::PlayInterAdOnNextLevelButtonClicked(int32_t levelIndex) {
    // The start level itself passes: with a start of 5, index 4 returns false and 5 goes on.
    if (!EnableInterAdOnNextButtonClicked() || levelIndex < LevelAdGates::InterAdStartLevelNumber())
        return false;
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return false;
    ads->PlayInterAd();
    return true;
}

}  // namespace Game
