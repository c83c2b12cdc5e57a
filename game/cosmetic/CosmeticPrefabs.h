#pragma once

#include "engine/core/GameObject.h"
#include "game/cosmetic/CosmeticResources.h"

namespace Game::CosmeticPrefabs {

inline constexpr const char* PreviewGate = "Cosmetic/PreviewGate";
inline constexpr const char* StorePodium = "Cosmetic/StorePodium";
inline constexpr const char* SpecialOfferStand = "Cosmetic/SpecialOfferCostumeRoot";

// Registers, for every item of the catalogue, what it puts on the ball, its store model and its
// silhouette (and a costume's decoration of the collectables); then the try-on gate, the store
// podium, the special offer's stand and the win screen's reward progress panel (idempotent).
void Register(const CosmeticResources& resources);

// Gives a ball its wearers: the costume and the accessory are created under `wearParent` (where the
// ball's model has radius 1), a costume's trail under `trailParent`.
void DressBall(Engine::GameObject& ballRoot, Engine::Transform& wearParent, Engine::Transform& trailParent);

// Lets a collectable wear the costume's decoration under `parent`.
void DecorateCollectable(Engine::GameObject& collectable, Engine::Transform& parent);

}  // namespace Game::CosmeticPrefabs
