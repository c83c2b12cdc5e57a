/*
 * Tests how the cosmetic catalogue is read: the shipped file, the remote-key texts built from a
 * catalogue and the errors for bad input. Loading and parsing return a result with both the
 * resources and a list of errors, so a bad item can be reported while the good ones stay usable.
 * The fault cases share one parameterized test, which puts a single broken costume into an
 * otherwise good document and compares the path in the error with the field at fault.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/storage/Assets.h"
#include "game/cosmetic/CosmeticCatalogue.h"
#include "game/cosmetic/CosmeticEncoder.h"

namespace {

using Game::CosmeticCatalogue;

TEST(ShippedCatalogue, IsValidAndHasALookForEveryItem) {
    // Set before the path is asked for and the file is loaded, so that both work with the asset
    // folder given by the build.
    Engine::Assets::SetRoot(VANTOR_ASSETS_DIR);
    const auto result = CosmeticCatalogue::LoadFile(CosmeticCatalogue::ShippedPath());
    // ADD_FAILURE lets the test go on, so one run lists every error in the catalogue.
    for (const auto& e : result.errors) ADD_FAILURE() << e.Message();
    const auto& costumes = result.resources->costumeContainer;
    const auto& accessories = result.resources->accessoryContainerContainer;
    EXPECT_GE(costumes.costumeDataList.size(), 12u);
    int wearable = 0;
    // A true isCreated adds 1 and a false one adds 0, so accessories that create no object, like
    // the default, are not counted.
    for (const auto& a : accessories.accessoryDataList) wearable += a->isCreated;
    EXPECT_GE(wearable, 8);
    // An ASSERT, because both defaults are dereferenced further down.
    ASSERT_TRUE(costumes.defaultCostumeData && accessories.defaultAccessoryData);
    // The defaults keep the ball as it is; every other item has a look of its own.
    EXPECT_TRUE(costumes.defaultCostumeData->look.parts.empty());
    EXPECT_FALSE(accessories.defaultAccessoryData->isCreated);
    std::set<std::string> looks;
    for (const auto& c : costumes.costumeDataList) {
        if (c == costumes.defaultCostumeData) continue;
        EXPECT_FALSE(c->look.parts.empty()) << c->cosmeticName;
        ASSERT_TRUE(c->CosmeticSprite() && c->SiluetSprite() && c->OutlineSprite()) << c->cosmeticName;
        // Nothing is painted until something shows or reads the icon.
        const Engine::ImagePtr icon = c->CosmeticSprite();
        EXPECT_FALSE(icon->Painted()) << c->cosmeticName;
        EXPECT_TRUE(icon->pixels.empty()) << c->cosmeticName << ": no pixels are kept before the icon is painted";
        icon->Paint();
        ASSERT_TRUE(icon->Painted());
        // Four bytes per pixel: an icon of 2 by 2 would need 2 * 2 * 4 = 16 bytes.
        ASSERT_EQ(icon->pixels.size(), static_cast<size_t>(icon->width) * static_cast<size_t>(icon->height) * 4);
        // The whole pixel buffer serves as the key, so two icons fall together only when all their
        // bytes are equal.
        looks.insert(std::string(reinterpret_cast<const char*>(icon->pixels.data()), icon->pixels.size()));
    }
    // One less than the number of costumes, because the loop skipped the default.
    EXPECT_EQ(looks.size(), costumes.costumeDataList.size() - 1) << "two costumes share an icon";
    // The reward track starts within the first five levels and never puts two items on one level.
    const auto [enabled, order] =
        Game::CosmeticEncoder::TryGetVariationOrder(result.resources->SetAndGetLocalEndGameRemoteKey());
    std::set<int32_t> levels;
    for (const auto& [name, on] : enabled)
        if (on) {
            // insert reports false in second when the level is already in the set, which is how
            // two rewards on one level are caught. Items that are not enabled take no level and
            // are left out.
            EXPECT_TRUE(levels.insert(order.at(name)).second) << name;
        }
    ASSERT_FALSE(levels.empty());
    // A std::set is sorted, so its first element is the lowest reward level.
    EXPECT_LE(*levels.begin(), 5);
}

TEST(CatalogueRemoteKeys, AreEveryItemsEntriesInListOrder) {
    const auto result = CosmeticCatalogue::Parse(R"({"defaultCostume": "A", "defaultAccessory": "N",
      "costumes": [{"name": "A", "flags": ["allowed", "purchased"]},
                   {"name": "B", "flags": ["allowed", "available", "priced"], "cost": 40,
                    "endGameReward": true, "endGameRewardOrder": 3}],
      "accessories": [{"name": "N", "isCreated": false, "flags": ["allowed", "free"]}]})",
                                                 "inline.json");
    ASSERT_TRUE(result.errors.empty()) << result.errors.front().Message();
    // An entry is the name, six 0 or 1 fields and the cost, closed by a slash. B has three flags
    // and so three ones, followed by its cost of 40. A is marked purchased too, yet that gives no
    // 1 here: only its allowed flag shows.
    EXPECT_EQ(result.resources->costumeContainer.SetAndGetLocalRemoteKey(),
              "A,1,0,0,0,0,0,0/B,1,0,1,0,0,1,40/");
    EXPECT_EQ(result.resources->accessoryContainerContainer.SetAndGetLocalRemoteKey(), "N,1,0,0,1,0,0,0/");
    // Costumes come before accessories. The fields are the name, whether the item is a reward, and
    // its level: B with order 3 gives B,1,3, and an item without a reward gives 0,0.
    EXPECT_EQ(result.resources->SetAndGetLocalEndGameRemoteKey(), "A,0,0/B,1,3/N,0,0/");
}

// A catalogue with one fault per case: the file, the field and what was expected are named, and
// the good items still load.
struct FaultCase {
    const char* name;
    std::string costume;  // the second costume's JSON object
    const char* path;
    // Just a piece of the error's expected text, searched for inside it, whereas path has to match
    // in full.
    const char* expected;
};

class CatalogueFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CatalogueFaults, NameTheFieldAndKeepTheRest) {
    const FaultCase& c = GetParam();
    // Costume A is good and comes first, so the faulty costume has index 1 and the expected paths
    // start with costumes[1].
    const std::string json = R"({"defaultCostume": "A", "defaultAccessory": "N",
        "costumes": [{"name": "A", "flags": ["allowed"]}, )" +
                             c.costume + R"(],
        "accessories": [{"name": "N", "isCreated": false}]})";
    const auto result = CosmeticCatalogue::Parse(json, "catalogue.json");
    // Exactly one: a fault must not set off further errors.
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].file, "catalogue.json");
    EXPECT_EQ(result.errors[0].path, c.path);
    EXPECT_NE(result.errors[0].expected.find(c.expected), std::string::npos) << result.errors[0].Message();
    // The faulty costume is left out as a whole, even if a single field such as its cost is wrong.
    ASSERT_EQ(result.resources->costumeContainer.costumeDataList.size(), 1u);
    EXPECT_EQ(result.resources->costumeContainer.costumeDataList[0]->cosmeticName, "A");
}

// The lambda at the end makes each case's name part of the test's name, so the names must be
// unique and may hold only letters, digits and underscores. The rule against ',' and '/' in item
// names fits the remote keys, which use both as separators.
INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueFaults,
    ::testing::Values(
        FaultCase{"NameWithSlash", R"({"name": "B/C"})", "costumes[1].name", "neither ',' nor '/'"},
        FaultCase{"NameTaken", R"({"name": "A"})", "costumes[1].name", "\"A\" is taken"},
        FaultCase{"NoName", R"({"cost": 3})", "costumes[1].name", "a text"},
        FaultCase{"NegativeCost", R"({"name": "B", "cost": -1})", "costumes[1].cost", "at least 0"},
        FaultCase{"UnknownFlag", R"({"name": "B", "flags": ["shiny"]})", "costumes[1].flags[0]",
                  "one of allowed"},
        FaultCase{"RewardWithoutLevel", R"({"name": "B", "endGameReward": true})",
                  "costumes[1].endGameRewardOrder", "the level"},
        FaultCase{"UnknownShape",
                  R"({"name": "B", "look": {"parts": [{"shape": "star", "colour": "#ffffff"}]}})",
                  "costumes[1].look.parts[0].shape", "one of sphere"},
        FaultCase{"BadColour", R"({"name": "B", "look": {"parts": [{"shape": "box", "colour": "red"}]}})",
                  "costumes[1].look.parts[0].colour", "#rrggbb"},
        FaultCase{
            "ShortVector",
            R"({"name": "B", "look": {"rings": [{"shape": "torus", "colour": "#ffffff", "at": [1, 2]}]}})",
            "costumes[1].look.rings[0].at", "three numbers"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(CatalogueFaults, AnUnreadableFileOrAMissingDefaultIsReported) {
    const auto missing = CosmeticCatalogue::LoadFile("/nonexistent/catalogue.json");
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0].file, "/nonexistent/catalogue.json");
    const auto noDefault = CosmeticCatalogue::Parse(
        R"({"defaultCostume": "Z", "defaultAccessory": "N", "costumes": [], "accessories": [{"name": "N"}]})",
        "c.json");
    // The accessory N exists, so the one error comes from Z, which names nothing in the empty
    // costume list.
    ASSERT_EQ(noDefault.errors.size(), 1u);
    EXPECT_EQ(noDefault.errors[0].path, "defaultCostume");
}

}  // namespace
