#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/player/ICostumeObject.h"

namespace Game {

// On the root of every wearable object.
class CosmeticObject : public Engine::Component {};

class AccessoryObject final : public CosmeticObject {};

// A worn costume: its model, a trail that the ball's costume holder moves under the ball's trail
// parent, and rings that appear one after another as the ball grows.
class CostumeObject final : public CosmeticObject, public ICostumeObject {
public:
    Engine::Vec3 targetTrailScale{1.0f};
    Engine::Ref<Engine::Transform> trailTransform;
    std::vector<Engine::Ref<Engine::GameObject>> evolationRing;

    void ChangeTrailParent(Engine::Transform* parent) override;
    void OnScaleChanged(float scale);
    float PerScaleEvolationRing() const { return perScaleEvolationRing; }
    float MinPlayerScaleAmount() const { return minPlayerScaleAmount; }
    float MaxPlayerScaleAmount() const { return maxPlayerScaleAmount; }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ListenToScale();

    float minPlayerScaleAmount = 0.5f;
    float maxPlayerScaleAmount = 1.4f;
    float perScaleEvolationRing = 0.0f;
};

}  // namespace Game
