#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/cosmetic/CosmeticData.h"
#include "game/cosmetic/CosmeticManager.h"
#include "game/cosmetic/CosmeticObject.h"

namespace Game {

// The base of the wearers: keeps exactly one created object under `targetParent` and replaces it on
// every change.
class CosmeticController : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> targetParent;

    // Destroys the current object and creates `blueprint` (a prefab name) in its place, at the
    // parent's origin; an empty or unknown name leaves nothing.
    virtual CosmeticObject* CreateCurrent(const std::string& blueprint);
    CosmeticObject* GetCosmeticObject() const { return currentCosmeticObject.Get(); }
    bool IsStarted() const { return isStarted; }
    CosmeticManager* Manager() const { return cosmeticManager.Get(); }

protected:
    void Start() override { StartUp(); }
    // What runs before the first frame.
    virtual void StartUp() {}
    void DestroyCurrent();
    CosmeticManager* FindManager();

    Engine::Ref<CosmeticManager> cosmeticManager;
    bool isStarted = false;
    Engine::Ref<CosmeticObject> currentCosmeticObject;
};

// Wears the selected costume and follows the cosmetic manager's costume changes.
class CostumeController : public CosmeticController {
public:
    // Shows `targetData` without changing the selection (the try-on gate does this).
    void ChangeCostume(const CosmeticData& targetData);
    // The worn costume's blueprint, or empty.
    std::string GetBlueprint() const;
    virtual void ChangedCostume(CostumeObject* costumeObject) { (void)costumeObject; }
    // The costume shown now: the worn one, or the one tried on.
    const std::string& ShownCostume() const { return shownCostume; }

protected:
    void StartUp() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen();
    void Wear(const std::string& blueprint, const std::string& name);
    std::string shownCostume;
};

// The ball's wearer: a costume's trail goes under the ball's trail parent (the player's costume
// holder, next to it, knows where that is).
class PlayerCostumeWearer final : public CostumeController {
public:
    void ChangedCostume(CostumeObject* costumeObject) override;
};

// Wears the selected accessory.
class AccessoryController final : public CosmeticController {
public:
    CosmeticObject* CreateCurrent(const std::string& blueprint) override;
    // Empty when the worn accessory creates nothing.
    std::string GetBlueprint() const;

protected:
    void StartUp() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen();
};

// Puts the worn costume's decoration on a collectable.
class CostumeCollectableParticleController final : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> targetParent;

    std::string GetBlueprint() const;
    Engine::GameObject* CurrentObject() const { return currentCosmeticObject.Get(); }

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Recreate(const std::string& blueprint);
    void Listen();

    Engine::Ref<Engine::GameObject> currentCosmeticObject;
    Engine::Ref<CosmeticManager> cosmeticManager;
    bool isStarted = false;
};

}  // namespace Game
