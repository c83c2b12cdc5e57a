#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/core/IInitializable.h"
#include "game/core/UpgradeSaveData.h"
#include "game/economy/UpgradeBase.h"

namespace Game {

struct ActiveSaveData;

// A start price and a cost per level for one upgrade key, from remote configuration.
struct UpgradePriceOverride {
    int32_t startPrice = 0;
    int32_t costPerLevel = 0;
};

// Owns the authored levelled upgrades and their runtime copies: the copies take the remote price
// overrides, load their levels from the save and are the only objects that level up. The authored
// list is const, so a purchase cannot land on a definition and split one upgrade over two objects.
class UpgradeManager : public Engine::Component, public VantorCore::IInitializable {
public:
    static constexpr char ItemSeparator = '/';
    static constexpr char VariableSeparator = ',';

    // "key,start,perLevel/key,start,perLevel": entries of exactly three parts whose two numbers are
    // decimal int32 (sign and surrounding spaces allowed); the first entry of a key wins, anything
    // else is skipped.
    static std::map<std::string, UpgradePriceOverride> ParsePriceOverride(std::string_view text);

    void Initialize() override;
    void SetRemoteData();
    void CloneData();
    void LoadAllUpgrades(const std::vector<VantorCore::UpgradeSaveData>& allUpgradesFromSave,
                         ActiveSaveData& save);

    void SetAuthoredUpgrades(std::vector<std::shared_ptr<const UpgradeBase>> upgrades) {
        allUpgradesList = std::move(upgrades);
    }
    const std::vector<std::shared_ptr<const UpgradeBase>>& AuthoredUpgrades() const {
        return allUpgradesList;
    }
    const std::vector<std::shared_ptr<UpgradeBase>>& AllUpgradesList() const { return allUpgradesListClones; }
    UpgradeBase* GetUpgradeClone(std::string_view key) const;
    // The runtime copy standing for an authored upgrade (the same key), or null.
    UpgradeBase* GetClone(const UpgradeBase& definition) const {
        return GetUpgradeClone(definition.UpgradeKeyName());
    }
    static const VantorCore::UpgradeSaveData* GetUpgradeSaveData(const UpgradeBase& upgrade,
                                                                 const ActiveSaveData& save) {
        return upgrade.GetSave(save);
    }

    // A purchase from a card: the balance is copied into the save, the copy levels up and writes its
    // record, and the save is written. False when there is no copy for the key.
    bool Purchase(const UpgradeBase& definition);

    void ResetUpgrades(ActiveSaveData& save);
    void ResetUpgrade(std::string_view key, ActiveSaveData& save);

    void FireOnLoadUpgrades() { OnLoadUpgrades.Invoke(*this); }
    void FireOnActivateUpgrades() { OnActivateUpgrades.Invoke(*this); }
    Engine::Event<UpgradeManager&> OnLoadUpgrades;
    Engine::Event<UpgradeManager&> OnActivateUpgrades;

    const std::map<std::string, int32_t>& UpgradeOverrideStartPriceData() const { return overrideStartPrice; }
    const std::map<std::string, int32_t>& UpgradeOverrideCostPerLevelPriceData() const {
        return overrideCostPerLevel;
    }

private:
    std::vector<std::shared_ptr<const UpgradeBase>> allUpgradesList;
    std::vector<std::shared_ptr<UpgradeBase>> allUpgradesListClones;
    std::map<std::string, int32_t> overrideStartPrice;
    std::map<std::string, int32_t> overrideCostPerLevel;
    bool initialized = false;
};

}  // namespace Game
