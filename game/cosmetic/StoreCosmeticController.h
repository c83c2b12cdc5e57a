#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace Game {

class CosmeticData;

// The store's podium: shows the item the store selects (its silhouette while it is locked), and
// the worn costume when it first comes up. It listens to the store for its whole life.
class StoreCosmeticController final : public Engine::Component {
public:
    static constexpr float StartDelaySeconds = 0.25f;
    static constexpr float AccessoryScale = 1.2f;

    Engine::Ref<Engine::Transform> targetParent;
    Engine::Ref<Engine::GameObject> rotator;  // authored; turned by its own component

    // What the store calls when the player picks an item.
    void OnSelect(const CosmeticData& item, bool isAccessory);
    Engine::GameObject* CreateCurrent(const std::string& blueprint, bool isAccessory);
    Engine::GameObject* CurrentObject() const { return currentGameObject.Get(); }

protected:
    void Start() override;

private:
    Engine::Ref<Engine::GameObject> currentGameObject;
    Engine::ScopedConnection selectLink;
};

}  // namespace Game
