/*
 * Turns a burst request into pooled coins and their arrivals into money. SpawnCoins works out one
 * start and one target point in the spawner's own units, takes coins from the PoolManager, parents
 * them here and calls Build on each with a handler that passes its value to the ScoreManager. Both
 * points are scaled by UnitsPerPixel, so they can be compared directly. The sprite is cached in
 * Awake and SetCoinSpawnerData, so assigning the data field directly after Awake does not change
 * the picture of later bursts.
 */
#include "game/presentation/effects/CoinSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/math/Random.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/core/Singleton.h"
#include "game/economy/ScoreManager.h"
#include "game/presentation/effects/Coin.h"
#include "game/presentation/effects/PoolManager.h"

namespace Game {

void CoinSpawner::Awake() {
    instance = this;
    if (!coinSpawnerData) coinSpawnerData = std::make_shared<CoinSpawnerData>(CoinSpawnerData::Default());
    coinSprite = coinSpawnerData->GetCoinProfile().coinSprite;
}

void CoinSpawner::SetCoinSpawnerData(std::shared_ptr<CoinSpawnerData> data) {
    if (!data) return;
    coinSpawnerData = std::move(data);
    coinSprite = coinSpawnerData->GetCoinProfile().coinSprite;
}

void CoinSpawner::OnDestroy() {
    // A newer spawner may have taken over the instance, and its reference must survive the end of
    // this one.
    if (instance.Get() == this) instance.Reset();
}

float CoinSpawner::UnitsPerPixel() const {
    // Screen pixels become interface units through the canvas scale, so a burst starts under the
    // wall it came from on any screen size.
    const Engine::Ui::Canvas* canvas = GetGameObject().GetComponentInParent<Engine::Ui::Canvas>(true);
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // A scale of 0.5 gives 2 units per pixel; a zero or negative scale falls back to 1 instead of
    // being divided by.
    return scale > 0.0f ? 1.0f / scale : 1.0f;
}

Engine::Vec3 CoinSpawner::StartPointFor(const Engine::Vec3& worldPos, bool useWorldPos,
                                        bool useRandom) const {
    Engine::Vec3 p(0.0f);
    const float w = static_cast<float>(Engine::Screen::Width());
    const float h = static_cast<float>(Engine::Screen::Height());
    if (useWorldPos) {
        if (Engine::Camera* cam = CameraLookup ? CameraLookup() : nullptr) {
            const Engine::Vec3 s = cam->WorldToScreenPoint(worldPos);
            // Moves the origin from the screen corner to its centre: on a 1080 by 1920 screen,
            // pixel (810, 1440) becomes (270, 480).
            p = Engine::Vec3(s.x - w * 0.5f, s.y - h * 0.5f, s.z);
        }
    }
    if (useRandom) {
        const Engine::Vec2 r = Engine::Random::InsideUnitCircle();
        p.x += r.x * w;
        p.y += r.y * h;
    }
    const float k = UnitsPerPixel();
    return Engine::Vec3(p.x * k, p.y * k, p.z);
}

Engine::Vec3 CoinSpawner::TargetPoint() const {
    const Engine::Ui::RectTransform* counter = coinText.Get();
    const Engine::Ui::RectTransform* self = GetComponent<Engine::Ui::RectTransform>();
    if (!counter || !counter->LaidOut()) return Engine::Vec3(0.0f);
    const Engine::Vec2 target = counter->ScreenRect().Center();
    Engine::Vec2 centre(static_cast<float>(Engine::Screen::Width()) * 0.5f,
                        static_cast<float>(Engine::Screen::Height()) * 0.5f);
    if (self && self->LaidOut()) centre = self->ScreenRect().Center();
    // Screen rects run y down; coin positions run y up.
    const float k = UnitsPerPixel();
    // With k = 1, a counter at (900, 100) and a centre at (540, 960) give (360, 860), which is
    // right and up.
    return Engine::Vec3((target.x - centre.x) * k, (centre.y - target.y) * k, 0.0f);
}

void CoinSpawner::SpawnCoins(const Engine::Vec3& worldPos, int coinParticleCount, int overwriteValuePerCoin,
                             bool useWorldPos, bool useGravity, bool useRandom) {
    const Engine::Vec3 p = StartPointFor(worldPos, useWorldPos, useRandom);
    PoolManager* pool = VantorCore::Singleton::Get<PoolManager>();
    if (!pool) return;
    const Engine::Vec3 target = TargetPoint();
    // -1 means no override and gives 1 per coin; other values, 0 included, are used as they are.
    const int value = overwriteValuePerCoin == -1 ? 1 : overwriteValuePerCoin;
    for (int i = 0; i < coinParticleCount; ++i) {
        Coin* coin = pool->GetObject<Coin>();
        // When the pool gives no coin the burst ends early, and the coins not launched pay
        // nothing.
        if (!coin) return;
        // Parented before Build, because Build places the coin relative to its parent.
        coin->GetTransform().SetParent(&GetTransform(), false);
        coin->GetTransform().SetLocalPosition(Engine::Vec3(0.0f));
        coin->Build(
            p, target, value, false, pool, useGravity, [](int amount) { AddMoney(amount); }, coinSprite);
    }
}

void CoinSpawner::IncreaseScore(int amount) {
    AddMoney(amount);
}

void CoinSpawner::AddMoney(int amount) {
    // Without a ScoreManager the amount is dropped.
    if (ScoreManager* score = VantorCore::Singleton::Get<ScoreManager>()) score->IncreaseScore(amount);
}

}  // namespace Game
