#pragma once

#include "engine/core/GameObject.h"

namespace Game::StorePrefabs {

inline constexpr const char* StoreCanvas = "UI/StoreCanvas";
inline constexpr const char* CostumeButton = "UI/StoreItemCostume";
inline constexpr const char* AccessoryButton = "UI/StoreItemAccessory";
// Where the podium stands in the world: high above every level, further than the cameras see, so
// only the sky is around it.
inline constexpr float PodiumHeight = 900.0f;

// Registers the store screen, its item buttons and the store's remote forced openings on every
// level (idempotent). The cosmetic prefabs (the podium among them) must be registered too.
void Register();

// The store of a game scene: its screen over the game canvas and its podium in the world, wired
// together. The start-up wiring initialises it.
Engine::GameObject* Create();

}  // namespace Game::StorePrefabs
