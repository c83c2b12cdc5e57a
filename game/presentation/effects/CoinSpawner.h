#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/effects/CoinSpawnerData.h"

namespace Game {

class Coin;
class PoolManager;

// Bursts of coin pictures from a point of the screen to the money counter. Lives on an interface
// element that covers the screen (its centre is the screen's centre); the coins are parented under
// it while they fly.
class CoinSpawner final : public Engine::Component {
public:
    static CoinSpawner* Instance() { return instance.Get(); }

    // The money counter the coins fly to.
    Engine::Ref<Engine::Ui::RectTransform> coinText;
    std::shared_ptr<CoinSpawnerData> coinSpawnerData;

    // The camera a world-point burst is seen through: the camera manager's main camera. Null means
    // no camera manager, and such a burst starts at the screen centre.
    static inline std::function<Engine::Camera*()> CameraLookup = [] { return Engine::Camera::Main(); };

    void SpawnCoins(const Engine::Vec3& worldPos, int coinParticleCount, int overwriteValuePerCoin,
                    bool useWorldPos, bool useGravity, bool useRandom);
    void IncreaseScore(int amount);

    // Where a burst for this world point starts, in the spawner's units (y up, from its centre).
    Engine::Vec3 StartPointFor(const Engine::Vec3& worldPos, bool useWorldPos, bool useRandom) const;
    // The counter's centre in the same units; the spawner's centre when there is no counter.
    Engine::Vec3 TargetPoint() const;
    const Engine::ImagePtr& CoinSprite() const { return coinSprite; }
    // Replaces the data and takes its picture.
    void SetCoinSpawnerData(std::shared_ptr<CoinSpawnerData> data);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    float UnitsPerPixel() const;
    // What a coin's arrival does; not tied to the spawner, so coins in flight when it goes still pay.
    static void AddMoney(int amount);

    static inline Engine::Ref<CoinSpawner> instance;
    Engine::ImagePtr coinSprite;
};

}  // namespace Game
