/*
 * Decides whether a finished level asks for an interstitial, reading the remote switch and start
 * level afresh on each call and handing the advert gateway the request only when both allow it.
 */
#include "game/level/LevelAdGates.h"

#include "game/level/IAdsManager.h"
#include "game/level/ServiceLookup.h"
#include "game/remote/DefaultValueKeys.h"
#include "game/remote/MonetizationRemoteKeys.h"
#include "game/remote/PublisherExtension.h"

namespace Game {

bool LevelAdGates::EnableInterAdOnLevelCompleted() {
    return PublisherExtension::GetRemoteBool(MonetizationRemoteKeys::EnableInterAdOnLevelCompleted,
                                             DefaultValueKeys::EnableInterAdOnLevelCompleted);
}

int32_t LevelAdGates::InterAdStartLevelNumber() {
    return PublisherExtension::GetRemoteInt(MonetizationRemoteKeys::InterAdStartLevelNumber,
                                            DefaultValueKeys::InterAdStartLevelNumber);
}

bool LevelAdGates::PlayInterAdOnLevelCompleted(int32_t levelIndex) {
    // The start level itself counts: with a start of 5, level 4 is refused and level 5 goes on.
    if (!EnableInterAdOnLevelCompleted() || levelIndex < InterAdStartLevelNumber()) return false;
    IAdsManager* ads = FindService<IAdsManager>();
    if (!ads) return false;
    ads->PlayInterAd();
    return true;
}

}  // namespace Game
