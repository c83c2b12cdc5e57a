#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/cosmetic/CosmeticData.h"

namespace Game {

class CosmeticContainer {
public:
    virtual ~CosmeticContainer() = default;
    // The remote property entries of every item, in list order: the remote key's default.
    virtual std::string SetAndGetLocalRemoteKey() const = 0;
};

class CostumeContainer final : public CosmeticContainer {
public:
    std::vector<std::shared_ptr<const CostumeData>> costumeDataList;  // in store order
    std::shared_ptr<const CostumeData> defaultCostumeData;

    std::string SetAndGetLocalRemoteKey() const override;
};

class AccessoryContainer final : public CosmeticContainer {
public:
    std::vector<std::shared_ptr<const AccessoryData>> accessoryDataList;
    std::shared_ptr<const AccessoryData> defaultAccessoryData;

    std::string SetAndGetLocalRemoteKey() const override;
};

// The whole catalogue, as the resource container holds it.
class CosmeticResources {
public:
    CostumeContainer costumeContainer;
    AccessoryContainer accessoryContainerContainer;

    // The level-end reward entries of every costume, then every accessory, in list order.
    std::string SetAndGetLocalEndGameRemoteKey() const;
};

}  // namespace Game
