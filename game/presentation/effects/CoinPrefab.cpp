/*
 * Builds the coin template, the pool entry and the spawner that a scene combines into a coin
 * burst. AddPool makes sure the template exists before the pool refers to it by name, and
 * CreateSpawner sets up the element that sends the coins to the money counter.
 */
#include "game/presentation/effects/CoinPrefab.h"

#include "engine/core/Prefabs.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiObject.h"
#include "game/presentation/effects/Coin.h"
#include "game/presentation/effects/CoinSpawner.h"
#include "game/presentation/effects/PoolManager.h"

namespace Game {

void CoinPrefab::Register() {
    Engine::Prefabs::Register(PrefabName, [](Engine::GameObject& root) {
        auto* rt = root.AddComponent<Engine::Ui::RectTransform>();
        rt->Place(Engine::Vec2(0.5f), Engine::Vec2(CoinSize));
        auto* image = root.AddComponent<Engine::Ui::Image>();
        // Created when the first coin is built and shared by later ones; Coin::Build swaps the
        // sprite pointer, not this picture.
        static const Engine::ImagePtr picture = CoinSpawnerData::DrawCoinPicture(CoinType::StarCoin);
        image->sprite = picture;
        image->raycastTarget = false;  // flying coins never swallow a tap
        // Added last because Coin::Awake looks up the two components above.
        root.AddComponent<Coin>();
    });
}

void CoinPrefab::AddPool(PoolManager& pool, int poolSize) {
    if (!Engine::Prefabs::Has(PrefabName)) Register();
    pool.poolObjectList.push_back(PoolObject::Of<Coin>(PrefabName, poolSize));
}

CoinSpawner* CoinPrefab::CreateSpawner(Engine::GameObject& canvasRoot,
                                       Engine::Ui::RectTransform* moneyCounter,
                                       std::shared_ptr<CoinSpawnerData> data) {
    Engine::GameObject* go = Engine::Ui::CreateUiObject("CoinSpawner", &canvasRoot);
    Engine::Ui::RectOf(go)->Stretch();
    auto* spawner = go->AddComponent<CoinSpawner>();
    spawner->coinText = moneyCounter;
    // Null data is ignored here, which leaves the default that CoinSpawner::Awake makes.
    spawner->SetCoinSpawnerData(std::move(data));
    return spawner;
}

}  // namespace Game
