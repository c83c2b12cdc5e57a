#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Curve.h"
#include "game/economy/StartTypes.h"
#include "game/economy/UpgradeBase.h"

namespace Game {

// One thing wrong with an upgrade asset: the file, the path of the field and what was expected.
struct UpgradeAssetError {
    std::string file;
    std::string fieldPath;
    std::string expected;
    std::string Message() const { return file + ": " + fieldPath + ": expected " + expected; }
};

// The authored look and curves of one start or end upgrade button.
struct StartUpgradeAsset {
    std::string name;  // shown on the button
    std::string icon;  // an interface icon name
    Engine::Curve valueCurve;
    Engine::Curve priceCurve;
    std::string prefixForExtra = "+";
    std::string suffixForExtra;
};

// The upgrade assets under assets/upgrades: the levelled upgrades of the framework and the four
// start and end upgrades. Both files are validated when loaded (an object of the named type, known
// fields only, curves of finite keys in increasing time); the start-up check refuses to go on with
// a broken one, and at run time a broken file falls back to built-in values with a logged error.
class UpgradeAssets {
public:
    static constexpr const char* FrameworkFile = "framework-upgrades.json";
    static constexpr const char* StartFile = "start-upgrades.json";

    static std::filesystem::path Directory();

    static std::vector<std::shared_ptr<const UpgradeBase>> ParseFrameworkUpgrades(
        std::string_view text, const std::string& file, std::vector<UpgradeAssetError>& errors);
    static std::array<StartUpgradeAsset, 4> ParseStartUpgrades(std::string_view text, const std::string& file,
                                                               std::vector<UpgradeAssetError>& errors);

    // The shipped files; what went wrong is appended to `errors`.
    static std::vector<std::shared_ptr<const UpgradeBase>> LoadFrameworkUpgrades(
        std::vector<UpgradeAssetError>& errors);
    static std::array<StartUpgradeAsset, 4> LoadStartUpgrades(std::vector<UpgradeAssetError>& errors);

    // The shipped start upgrades, or the built-in ones (logged) when the file cannot be used.
    static const StartUpgradeAsset& StartUpgradeOrDefault(StartTypes type);
    static std::array<StartUpgradeAsset, 4> BuiltInStartUpgrades();

    // Both shipped files; empty when they are usable.
    static std::vector<UpgradeAssetError> ValidateShipped();
    static void ClearCache();
};

}  // namespace Game
