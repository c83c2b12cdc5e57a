/*
 * Joins the keys of the catalogue's items into single strings, one per container for flags and
 * cost and one across both for the level-end rewards.
 */
#include "game/cosmetic/CosmeticResources.h"

#include "game/cosmetic/CosmeticEncoder.h"

namespace Game {

namespace {

template <class List>
std::string RemoteKeyOf(const List& list) {
    std::string key;
    // Null items add nothing, and the keys are joined without a separator here, so list order
    // decides the result.
    for (const auto& item : list)
        if (item) key += CosmeticEncoder::GetRemoteVariationKey(item->cosmeticName, item->flags, item->cost);
    return key;
}

template <class List>
void AppendRewardKeys(std::string& key, const List& list) {
    for (const auto& item : list)
        if (item)
            key += CosmeticEncoder::GetVariationEndGameRewardKey(item->cosmeticName, item->endGameReward,
                                                                 item->endGameRewardOrder);
}

}  // namespace

std::string CostumeContainer::SetAndGetLocalRemoteKey() const {
    return RemoteKeyOf(costumeDataList);
}

std::string AccessoryContainer::SetAndGetLocalRemoteKey() const {
    return RemoteKeyOf(accessoryDataList);
}

// Costumes come before accessories; swapping the two calls would change the key for the same
// catalogue.
std::string CosmeticResources::SetAndGetLocalEndGameRemoteKey() const {
    std::string key;
    AppendRewardKeys(key, costumeContainer.costumeDataList);
    AppendRewardKeys(key, accessoryContainerContainer.accessoryDataList);
    return key;
}

}  // namespace Game
