/*
 * Checks how remote override strings of level and index pairs become a per-level choice among
 * authored skyboxes, fog colours and road materials. The parser is exercised alone first; the
 * fixture then puts overrides into the RemoteConfig store, has the changer read them through its
 * Set...Remote methods, and queries it with a level number and the level's own look as the
 * fallback. The log sink, the config store and the publisher caches outlive a single test, so the
 * fixture resets them around each one. The last test looks at the shipped lists instead of the
 * fixture's small ones.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/storage/Log.h"
#include "game/level/RemoteMaterialChanger.h"
#include "game/remote/PublisherExtension.h"
#include "services/publisher/OverrideRemoteSource.h"
#include "services/publisher/RemoteConfig.h"

namespace {

using Game::RemoteMaterialChanger;

TEST(RemoteMaterialChangerTest, ReadsLevelAndIndexPairsAndLeavesOutWhatIsNotAPair) {
    struct Row {
        const char* value;
        std::map<int32_t, int32_t> expected;
    };
    const Row rows[] = {
        {"5,1/12,0", {{5, 1}, {12, 0}}},
        {"3,1/3,2", {{3, 1}}},      // the first entry for a level counts
        {"4/6,2", {{6, 2}}},        // no comma
        {"4,1,2/6,2", {{6, 2}}},    // three values
        {"x,1/7,y/8,3", {{8, 3}}},  // not numbers
        {" 5, 1 /", {{5, 1}}},      // blanks around a number; an empty piece
        {"", {}},
        {"   ", {}},
        {"9,-1", {{9, -1}}},  // read, and refused when it is used
    };
    for (const Row& row : rows) {
        // A new map for each row keeps one row's pairs out of the next comparison.
        std::map<int32_t, int32_t> parsed;
        RemoteMaterialChanger::ParseInto(row.value, parsed);
        EXPECT_EQ(parsed, row.expected) << '"' << row.value << '"';
    }
}

class RemoteLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        Game::PublisherExtension::ClearCaches();
        // The sink captures this fixture, so it must be removed before the fixture dies. Lines
        // below Warning are dropped, which lets the tests count warnings exactly.
        Engine::Log::SetSink([this](Engine::LogLevel level, std::string_view m) {
            if (level >= Engine::LogLevel::Warning) warnings.emplace_back(m);
        });
        changer = world.CreateObject("Looks")->AddComponent<RemoteMaterialChanger>();
        // Three entries give the valid indices 0 to 2. The red channel grows with the index, so
        // picking a wrong fog entry shows as a different colour. The side lists stay empty.
        for (int i = 0; i < 3; ++i) {
            changer->skyboxMaterialList.push_back(Engine::Material::CreateSkybox(
                Engine::Color(0.1f * i, 0, 0, 1), Engine::Colors::White, Engine::Colors::Black));
            changer->fogColorList.push_back(Engine::Color(0.2f * i, 0.5f, 0.5f, 1));
            changer->roadMaterialList.push_back(Engine::Material::Create());
        }
    }
    void TearDown() override {
        Engine::Log::ResetSink();
        Services::RemoteConfig::Reset();
        Game::PublisherExtension::ClearCaches();
    }
    void Remote(const std::vector<std::string>& overrides) {
        // Starting from a reset store means a call replaces earlier overrides instead of adding to
        // them.
        Services::RemoteConfig::Reset();
        Services::RemoteConfig::Store().AddSource(std::make_unique<Services::OverrideRemoteSource>(overrides),
                                                  Services::RemoteSourceRank::CommandLine);
    }

    Engine::World world;
    RemoteMaterialChanger* changer = nullptr;
    std::vector<std::string> warnings;
};

TEST_F(RemoteLookTest, AListedLevelTakesTheAuthoredSkyFogAndRoad) {
    Remote({"v0_override_level_skybox_material=3,1/3,2", "v0_override_level_road_material=3,2"});
    changer->SetSkyboxRemote();
    changer->SetRoadRemote();
    changer->SetRoadSideRemote();
    const auto own =
        Engine::Material::CreateSkybox(Engine::Colors::Gray, Engine::Colors::Gray, Engine::Colors::Gray);
    const Engine::Color ownFog = Engine::Colors::Gray;
    EXPECT_EQ(changer->GetRemoteSkyboxMaterial(own, 3), changer->skyboxMaterialList[1]);
    // Fog has no override key here: the skybox entry for level 3 selects index 1 in both lists,
    // which is why the two lists must run in parallel.
    EXPECT_EQ(changer->GetRemoteFogColor(ownFog, 3), changer->fogColorList[1]);
    EXPECT_EQ(changer->GetRoadMaterial(nullptr, 3), changer->roadMaterialList[2]);
    EXPECT_EQ(changer->GetRemoteSkyboxMaterial(own, 4), own) << "an unlisted level keeps its own";
    EXPECT_EQ(changer->GetRoadSideMaterial(nullptr, 3), nullptr) << "nothing authored for the sides";
    EXPECT_TRUE(warnings.empty());
}

// An index that names no authored entry, past the end or below zero, is said once and ignored.
TEST_F(RemoteLookTest, AnIndexOutsideTheListKeepsTheLevelsOwnLookAndIsReported) {
    // With three entries, 5 is far past the end, -1 is below zero and 3 is the first index past
    // the last valid one, 2.
    Remote({"v0_override_level_skybox_material=7,5/8,-1/9,3"});
    changer->SetSkyboxRemote();
    const auto own =
        Engine::Material::CreateSkybox(Engine::Colors::Gray, Engine::Colors::Gray, Engine::Colors::Gray);
    for (int32_t level : {7, 8, 9}) {
        SCOPED_TRACE(level);
        EXPECT_EQ(changer->GetRemoteSkyboxMaterial(own, level), own);
        EXPECT_EQ(changer->GetRemoteFogColor(Engine::Colors::Gray, level), Engine::Colors::Gray);
    }
    const size_t said = warnings.size();
    // At least one warning for each of the three levels; the fog lookups may add their own, so the
    // exact count is stored and compared after the repeated call.
    EXPECT_GE(said, 3u);
    EXPECT_NE(warnings.front().find("level 7 asks for skybox 5, but there are 3"), std::string::npos)
        << warnings.front();
    changer->GetRemoteSkyboxMaterial(own, 7);
    EXPECT_EQ(warnings.size(), said) << "once is enough";
}

TEST(ShippedRemoteLooksTest, EverySkyHasItsFogAndEveryListSomethingToPick) {
    Engine::World world;
    auto* changer = world.CreateObject("Looks")->AddComponent<RemoteMaterialChanger>();
    Game::AddShippedRemoteLooks(*changer);
    EXPECT_FALSE(changer->skyboxMaterialList.empty());
    // One index picks both sky and fog, so equal sizes make an index valid for one list valid for
    // the other.
    EXPECT_EQ(changer->skyboxMaterialList.size(), changer->fogColorList.size());
    for (const auto& sky : changer->skyboxMaterialList) EXPECT_EQ(sky->Kind(), Engine::ShaderKind::Skybox);
    for (const auto* list :
         {&changer->roadMaterialList, &changer->roadSideMaterialList, &changer->sideRoadMaterialList,
          &changer->sideRoadSideMaterialList, &changer->sideRoadSecondSideMaterialList})
        EXPECT_FALSE(list->empty());
}

}  // namespace
