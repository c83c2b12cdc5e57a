#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/time/Routine.h"
#include "game/level/ICosmeticManager.h"
#include "game/level/ICostumePreviewTrigger.h"

namespace Game {

class CosmeticData;

// The try-on gate on the road. It is shown only on the level where the level-end reward
// completes; the ball that rolls through it wears the reward for the rest of the run, and the
// level then offers the item.
class CostumePreviewTrigger final : public Engine::Component, public ICostumePreviewTrigger {
public:
    static constexpr float RegisterDelaySeconds = 1.0f;

    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<Engine::Transform> previewRootCostume;
    Engine::Ref<Engine::Transform> previewRootAcc;
    std::string changeParticle;  // prefab created where the ball changes; empty: none

    void Open();
    void Close();
    void CreateCostume(const Game::CosmeticData& targetData);
    void CreateAcc(const Game::CosmeticData& targetData);

    Engine::GameObject* CurrentCostumeObject() const override { return currentCostumeObject.Get(); }
    Engine::GameObject* CurrentAccGameObject() const { return currentAccGameObject.Get(); }
    // The item the gate offers, looked up in the cosmetic manager each time; null without one.
    const ICosmeticData* CosmeticData() const override;
    bool IsTriggered() const { return isTriggered; }
    bool CanTrigger() const { return canTrigger; }

    void OnTriggerEnter(Engine::Collider& other) override;

protected:
    void Awake() override;
    void Start() override;

private:
    Engine::Routine RegisterRoutine();

    bool canTrigger = false;
    bool hasReward = false;
    bool isTriggered = false;
    Engine::Ref<Engine::GameObject> currentCostumeObject;
    Engine::Ref<Engine::GameObject> currentAccGameObject;
    // The item by name: the manager owns it, and may be gone before the gate is.
    std::string cosmeticName;
    ICosmeticData::Kind cosmeticKind = ICosmeticData::Kind::Costume;
};

}  // namespace Game
