#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/IGameFlow.h"
#include "game/cosmetic/CosmeticData.h"
#include "game/cosmetic/CosmeticLocalDiskSaveManager.h"
#include "game/cosmetic/CosmeticResources.h"
#include "game/cosmetic/CosmeticSaveData.h"
#include "game/level/ICosmeticManager.h"
#include "game/presentation/effects/ICostumeParticleSource.h"
#include "game/remote/ResourceContainer.h"

namespace Game {

// The live cosmetic state: copies of every costume and accessory with their flags merged from the
// cosmetic save and the remote configuration, the worn items, ownership written back to the save,
// the store's lists, and the level-end reward track with the progress towards its next item.
class CosmeticManager : public Engine::Component, public ICosmeticManager, public ICostumeParticleSource {
public:
    // How long after initialisation the unlocks the player has already played past are caught up.
    static constexpr float DelayedInitSeconds = 0.15f;
    static constexpr int32_t UnorderedSortKey = 999999999;

    // The start-up step: the game manager answers the levels won (0-based); without a catalogue in
    // the shared resources the shipped one is used.
    void Initialize(IGameFlow& game, const std::shared_ptr<ResourceContainer>& resources) override;
    // The same with the level number from anywhere (tools and tests run without a game manager).
    void Initialize(Engine::Component* gameManager, std::function<int32_t()> levelNumber,
                    std::shared_ptr<const CosmeticResources> resources);
    bool IsInitialized() const { return initialized; }

    CostumeData* GetCurrentCostumeData() const;
    CostumeData* GetSpecificCostumeData(const std::string& currentName) const;
    AccessoryData* GetCurrentAccessoryData() const;
    AccessoryData* GetSpesificAccessoryData(const std::string& currentName) const;

    std::vector<CostumeData*> GetCostumeDataList();
    std::vector<AccessoryData*> GetAccessoryDataList();
    // Every copy in catalogue order, listed or not.
    const std::vector<std::unique_ptr<CostumeData>>& AllCostumes() const { return costumeDataDict; }
    const std::vector<std::unique_ptr<AccessoryData>>& AllAccessories() const { return accessoryDataDict; }

    void ChangeCurrentCostume(const std::string& targetCosmeticName) override;
    void ChangeCurrentAccessory(const std::string& targetCosmeticName) override;
    void PurchaseCostume(const ICosmeticData& currentCosmetic) override;
    void PurchaseAccessory(const ICosmeticData& currentCosmetic) override;
    void UnlockCostume(const ICosmeticData& cosmeticData, bool saveLast) override;
    void UnlockAccessory(const ICosmeticData& cosmeticData, bool saveLast) override;
    void SaveSpecificForCostume(const std::string& cosmeticName, const CosmeticFlags& flag);
    void SaveSpecificForAccessory(const std::string& cosmeticName, const CosmeticFlags& flag);

    const CosmeticData* GetNextEndRewardedCosmeticData(float& percent) override;
    const CosmeticData* GetEndRewardCosmeticData() const;
    bool CheckOverMaxLevel() const override;
    const CosmeticData* CurrentEndRewardedCosmeticData() const override { return currentEndRewarded; }
    float CurrentPercent() const override { return currentPercent; }
    void SetCurrentEndRewardedCosmeticData(const CosmeticData* data) { currentEndRewarded = data; }
    void SetCurrentPercent(float percent) { currentPercent = percent; }

    // The track: reward level (from 1) -> item; and its highest level (0 when empty).
    const std::map<int32_t, CosmeticData*>& RewardTrack() const { return rewardDataDict; }
    int32_t MaxLevel() const { return maxLevel; }
    const CosmeticSaveData& SaveData() const { return saveData; }
    // The catalogue's defaults, worn when nothing valid is selected; null before initialisation.
    const CostumeData* DefaultCostume() const {
        return cosmeticResources ? cosmeticResources->costumeContainer.defaultCostumeData.get() : nullptr;
    }
    const AccessoryData* DefaultAccessory() const {
        return cosmeticResources ? cosmeticResources->accessoryContainerContainer.defaultAccessoryData.get()
                                 : nullptr;
    }

    std::string CurrentCollectableCollectParticle() const override;
    Engine::Event<const std::string&>& OnChangeCurrentCostumeParticle() override { return onChangeParticle; }

    Engine::Event<CostumeData&> OnChangeCurrentCostume;
    Engine::Event<AccessoryData&> OnChangeAccessoryCostume;
    // An item's lock was lifted (a level-end reward earned, or caught up at start).
    Engine::Event<CosmeticData&> OnCosmeticUnlocked;

protected:
    void OnEnable() override;
    void Start() override;

private:
    int32_t LevelNumber() const;
    void InitDictionaries();
    void InitCurrents();
    template <class Data>
    void InitSavedList(std::vector<std::unique_ptr<Data>>& copies, std::vector<std::string>& savedList);
    void InitCostumeRemote();
    void InitAccessoryRemote();
    void DelayedInit();
    void Save();
    void ListenToGameState();
    template <class Data>
    std::vector<Data*> StoreList(const std::vector<std::string>& savedList,
                                 const std::map<std::string, Data*>& index, const CosmeticData* defaultItem);
    void SaveSpecific(std::vector<std::string>& savedList, const std::string& cosmeticName,
                      const CosmeticFlags& flag);
    CosmeticData* FindCopy(const ICosmeticData& item, ICosmeticData::Kind kind) const;

    bool initialized = false;
    std::shared_ptr<const CosmeticResources> cosmeticResources;
    CosmeticSaveData saveData;
    std::unique_ptr<CosmeticLocalDiskSaveManager> saveManager =
        std::make_unique<CosmeticLocalDiskSaveManager>();
    std::vector<std::unique_ptr<CostumeData>> costumeDataDict;
    std::vector<std::unique_ptr<AccessoryData>> accessoryDataDict;
    std::map<std::string, CostumeData*> costumeIndex;
    std::map<std::string, AccessoryData*> accessoryIndex;
    std::map<int32_t, CosmeticData*> rewardDataDict;
    const CosmeticData* currentEndRewarded = nullptr;
    float currentPercent = 0.0f;
    int32_t maxLevel = 0;
    Engine::Ref<Engine::Component> gameManager;
    std::function<int32_t()> levelNumberSource;
    Engine::Event<const std::string&> onChangeParticle;
};

}  // namespace Game
