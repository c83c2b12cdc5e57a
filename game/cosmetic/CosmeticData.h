#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "game/cosmetic/CosmeticFlags.h"
#include "game/cosmetic/CosmeticLook.h"
#include "game/level/ICosmeticManager.h"

namespace Game {

// One item of the catalogue. The catalogue's own items are never changed at run time: the cosmetic
// manager works on copies (Clone) and hands out only those.
class CosmeticData : public ICosmeticData {
public:
    std::string cosmeticName;         // identity in every saved and remote entry; no ',' or '/'
    std::string cosmeticBlueprint;    // prefab put on the ball when worn; empty: nothing to put on
    std::string storeName;            // the store's title and the analytics name
    std::string storeDescription;     // the text of the level's offer popup
    std::string shopBlueprint;        // prefab of the store preview
    std::string siluetShopBlueprint;  // prefab of the preview while locked
    int32_t cost = 0;
    CosmeticFlags flags;
    bool endGameReward = false;
    int32_t endGameRewardOrder = 0;  // the level (from 1) at which the reward completes
    CosmeticLook look;               // what the blueprints are built from
    bool iconWithBall = false;       // a costume's icon shows the ball it dresses

    // The store icon, its locked silhouette and its outline, shared with every copy; an item may be
    // given a picture of its own. They are drawn from the look the first time they are shown or
    // read: call Paint() on one before reading its pixels.
    Engine::ImagePtr CosmeticSprite() const { return Icon(0); }
    Engine::ImagePtr SiluetSprite() const { return Icon(1); }
    Engine::ImagePtr OutlineSprite() const { return Icon(2); }
    void SetCosmeticSprite(Engine::ImagePtr image) { icons->images[0] = std::move(image); }

    const std::string& CosmeticID() const { return cosmeticName; }
    const std::string& CosmeticName() const override { return cosmeticName; }
    const std::string& StoreDescription() const override { return storeDescription; }

    virtual std::unique_ptr<CosmeticData> Clone() const = 0;

private:
    struct Icons {
        std::array<Engine::ImagePtr, 3> images;
    };
    Engine::ImagePtr Icon(int style) const;
    std::shared_ptr<Icons> icons = std::make_shared<Icons>();
};

class CostumeData final : public CosmeticData {
public:
    std::string description;
    std::string collectableParticleBlueprint;  // prefab on the collectables while worn; empty: none
    std::string collectableCollectParticle;    // the named effect played when a collectable is taken

    Kind CosmeticKind() const override { return Kind::Costume; }
    std::unique_ptr<CosmeticData> Clone() const override { return std::make_unique<CostumeData>(*this); }
};

class AccessoryData final : public CosmeticData {
public:
    // False for the entry that stands for wearing no accessory: nothing is put on the ball.
    bool isCreated = true;

    Kind CosmeticKind() const override { return Kind::Accessory; }
    std::unique_ptr<CosmeticData> Clone() const override { return std::make_unique<AccessoryData>(*this); }
};

}  // namespace Game
