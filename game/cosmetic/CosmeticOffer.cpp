/*
 * Copies the name, title and icon out of a cosmetic; with no cosmetic the offer's title stays
 * "Null".
 */
#include "game/cosmetic/CosmeticOffer.h"

#include "game/cosmetic/CosmeticData.h"

namespace Game {

CosmeticOffer::CosmeticOffer(const CosmeticData* targetData, Engine::GameObject* targetObject)
    : spawnedObject(targetObject) {
    if (!targetData) return;
    hasItem = true;
    cosmeticName = targetData->cosmeticName;
    storeName = targetData->storeName;
    sprite = targetData->CosmeticSprite();
}

}  // namespace Game
