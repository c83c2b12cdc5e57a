#pragma once

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/effects/CoinSpawnerData.h"

namespace Game {

class CoinSpawner;
class PoolManager;

// The coin template and the pieces of the coin burst a game scene needs.
struct CoinPrefab {
    static constexpr const char* PrefabName = "Coin";
    static constexpr int DefaultPoolSize = 30;
    static constexpr float CoinSize = 72.0f;  // interface units (the canvas is 1080 wide)

    // Registers the "Coin" prefab: an interface image with the star coin picture and a Coin.
    static void Register();
    // Adds the coin pool to a pool manager (before its Initialize runs).
    static void AddPool(PoolManager& pool, int poolSize = DefaultPoolSize);
    // A spawner covering `canvasRoot`, flying to `moneyCounter`.
    static CoinSpawner* CreateSpawner(Engine::GameObject& canvasRoot, Engine::Ui::RectTransform* moneyCounter,
                                      std::shared_ptr<CoinSpawnerData> data = nullptr);
};

}  // namespace Game
