#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/cosmetic/CosmeticResources.h"

namespace Game {

// A problem found in the catalogue file: where, and what was expected there.
struct CosmeticCatalogueError {
    std::string file;
    std::string path;
    std::string expected;
    std::string Message() const { return file + ": " + path + ": expected " + expected; }
};

// The authored catalogue (assets/cosmetics/catalogue.json): every costume and accessory with its
// texts, costs, flags, reward-track settings and look. Parsing checks every field; an item with a
// problem is left out and reported, and the rest still loads. The prefab names the items carry
// are registered by CosmeticPrefabs.
class CosmeticCatalogue {
public:
    struct Result {
        std::shared_ptr<CosmeticResources> resources;
        std::vector<CosmeticCatalogueError> errors;
    };

    static Result Parse(std::string_view jsonText, const std::string& file);
    static Result LoadFile(const std::string& path);
    static std::string ShippedPath();
    // The shipped catalogue, read once and kept; never null (empty when the file is unusable).
    static std::shared_ptr<const CosmeticResources> Shipped();
    static std::vector<CosmeticCatalogueError> ValidateShipped();
    // Forgets the kept catalogue (tests that change the assets root).
    static void ResetShipped();

    // The prefab names an item's blueprints are registered under.
    static std::string WornPrefab(const std::string& name);
    static std::string ShopPrefab(const std::string& name);
    static std::string SiluetPrefab(const std::string& name);
    static std::string CollectablePrefab(const std::string& name);
};

}  // namespace Game
