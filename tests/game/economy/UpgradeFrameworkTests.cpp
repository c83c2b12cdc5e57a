// The levelled upgrades: prices, levels and records, the remote price override, the runtime copies
// and the asset files they are authored in.
#include <fstream>

#include "EconomyFixture.h"
#include "engine/storage/Assets.h"
#include "game/economy/UpgradeAssets.h"
#include "game/economy/UpgradeManager.h"

namespace EconomyTests {
namespace {

using Game::UpgradeBase;
using Game::UpgradeDefinition;
using Game::UpgradeManager;

// Builds a plain definition whose price is easy to follow: with the defaults, level n costs 50 +
// 30n, so level 1 costs 80 and level 4 costs 170. The cap of 99 stays out of the way unless a test
// lowers it.
UpgradeDefinition Definition(const std::string& key, float start = 50, int32_t perLevel = 30,
                             int32_t cap = 99) {
    UpgradeDefinition d;
    d.upgradeKeyName = key;
    d.upgradeText = key + " text";
    d.startCost = start;
    d.costMultiplier = perLevel;
    d.maxReachableLevel = cap;
    return d;
}

// One override text and the entries it should yield, as key, start price and cost per level. The
// entries are listed in the order of their keys, not of the text.
struct OverrideCase {
    const char* text;
    std::vector<std::tuple<std::string, int32_t, int32_t>> expected;
};

class PriceOverride : public ::testing::TestWithParam<OverrideCase> {};

TEST_P(PriceOverride, OnlyEntriesOfThreeIntegerPartsCountAndTheFirstOfAKeyWins) {
    const auto parsed = UpgradeManager::ParsePriceOverride(GetParam().text);
    std::vector<std::tuple<std::string, int32_t, int32_t>> got;
    // The parsed entries are flattened into plain tuples so that the whole result, order included,
    // can be compared with the table at once.
    for (const auto& [key, value] : parsed) got.emplace_back(key, value.startPrice, value.costPerLevel);
    EXPECT_EQ(got, GetParam().expected) << "\"" << GetParam().text << "\"";
}

// In the third case lane stands first in the text but boost comes first in the result, because
// entries come out sorted by key. The two large numbers probe both ends of int32: 2147483648 is
// one above the maximum and rejects its entry, while -2147483648 is the minimum itself and is
// accepted.
INSTANTIATE_TEST_SUITE_P(
    Table, PriceOverride,
    ::testing::Values(
        OverrideCase{"", {}}, OverrideCase{"   ", {}},
        OverrideCase{"lane,100,25/boost,500,0", {{"boost", 500, 0}, {"lane", 100, 25}}},
        OverrideCase{"lane,100", {}},           // too few parts
        OverrideCase{"lane,100,25,7", {}},      // too many
        OverrideCase{"lane,100,2.5", {}},       // not an integer
        OverrideCase{"lane,2147483648,1", {}},  // beyond int32
        OverrideCase{"lane,-2147483648,1", {{"lane", INT32_MIN, 1}}},
        OverrideCase{"lane, 100 , +25 ", {{"lane", 100, 25}}},  // white space around numbers, a sign
        OverrideCase{" lane,1,2", {{" lane", 1, 2}}},           // the key is not trimmed
        OverrideCase{"lane,1,2/lane,3,4", {{"lane", 1, 2}}},    // the first entry of a key wins
        OverrideCase{"lane,x,2/lane,3,4", {{"lane", 3, 4}}},    // a rejected entry does not claim its key
        OverrideCase{"/ /lane,1,2//", {{"lane", 1, 2}}}));      // empty entries are skipped

TEST(UpgradePrice, StartPlusCostPerLevelTimesTheLevelWithinZeroAndTheCap) {
    struct Case {
        int32_t savedLevel;
        int32_t cap;
        float expected;
    };
    // The level is held between 0 and the cap before it is priced. Level 4 gives 50 + 4 * 30 =
    // 170; level 150 with a cap of 10 gives 50 + 10 * 30 = 350; the negative levels count as 0 and
    // give the start cost of 50.
    for (const Case& c : {Case{4, 99, 170.0f}, Case{0, 99, 50.0f}, Case{150, 10, 350.0f},
                          Case{-3, 99, 50.0f},  // a damaged save: the price never drops below the start
                          Case{INT32_MIN, 99, 50.0f}}) {
        UpgradeBase up(Definition("u", 50, 30, c.cap));
        up.SetUpgradeLevel(c.savedLevel);
        // Here the cost is worked out on request, after the level is set, and CurrentCost then
        // reads the result.
        up.CalculateCost();
        EXPECT_FLOAT_EQ(up.CurrentCost(), c.expected) << "level " << c.savedLevel << " cap " << c.cap;
        EXPECT_GE(up.CurrentUpgradeLevel(), 0);
    }
    // With a cost per level of 0, level 7 adds nothing, so the 100 expected below is the start
    // cost of 50 times the global multiplier of 2.
    UpgradeDefinition doubled = Definition("d", 50, 0);
    doubled.hasGlobalMultiplier = true;
    UpgradeBase global(doubled);
    global.SetUpgradeLevel(7);
    global.SetGlobalMultiplier(2.0f);
    global.CalculateCost();
    EXPECT_FLOAT_EQ(global.CurrentCost(), 100.0f) << "no cost per level, doubled";
}

TEST(UpgradeLevels, ANegativeSavedLevelBuysFromZeroAndAtTheCapNothingHappens) {
    Game::ActiveSaveData save;
    UpgradeBase up(Definition("u", 50, 30, 3));
    up.SetUpgradeLevel(-5);
    int starts = 0;
    up.OnUpgradedStart.Connect([&] { ++starts; });
    // The purchase counts from level 0 and not from -5, so it reaches level 1 and not -4. It also
    // refreshes the cost, 50 + 1 * 30 = 80, without a separate call to CalculateCost.
    up.OnUpgraded(&save);
    EXPECT_EQ(up.CurrentUpgradeLevel(), 1);
    EXPECT_FLOAT_EQ(up.CurrentCost(), 80.0f);
    ASSERT_EQ(save.allUpgradeSaveDataList.size(), 1u);
    // The record holds the key, the level and the number of purchases, in that order.
    EXPECT_EQ(save.allUpgradeSaveDataList[0], (VantorCore::UpgradeSaveData{"u", 1, 1}));
    up.OnUpgraded(&save);
    up.OnUpgraded(&save);
    EXPECT_EQ(save.allUpgradeSaveDataList[0], (VantorCore::UpgradeSaveData{"u", 3, 3}));
    up.OnUpgraded(&save);  // at the cap
    // There were four calls but three starts: the call at the cap returns before it notifies, and
    // before it touches the record.
    EXPECT_EQ(starts, 3);
    EXPECT_EQ(save.allUpgradeSaveDataList[0].upgradePurchaseCount, 3) << "nothing written at the cap";
    // Without a record to write to, the notifications still go and no level changes.
    UpgradeBase lone(Definition("lone"));
    int ends = 0;
    lone.OnUpgradedEnd.Connect([&] { ++ends; });
    lone.OnUpgraded(nullptr);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(lone.CurrentUpgradeLevel(), 0);
}

TEST(UpgradeLevels, TemporaryAndResettableUpgradesWriteLevelZeroKeepingTheCount) {
    Game::ActiveSaveData save;
    UpgradeDefinition temporary = Definition("t");
    temporary.isTemporaryForSession = true;
    UpgradeDefinition resettable = Definition("r");
    resettable.isResettable = true;
    UpgradeBase t(temporary), r(resettable), plain(Definition("p"));
    // Each upgrade is bought once, so the three records begin alike at level 1 with one purchase.
    // The calls that follow must change the level alone.
    for (UpgradeBase* u : {&t, &r, &plain}) u->OnUpgraded(&save);
    // Loading a temporary upgrade writes level 0 to the record but leaves 1 on the object, so the
    // level holds for this session and is gone after the next load.
    t.ApplyUpgradeFromSave(save);
    r.ResetUpgrade(save);
    // The same call that zeroes the resettable upgrade has to leave this one alone, since its
    // definition does not allow a reset; its record stays at level 1.
    plain.ResetUpgrade(save);
    plain.ApplyUpgradeFromSave(save);
    // Records are found by key, so a throwaway upgrade with the same key is enough to look one up.
    // The result is dereferenced at once, so the key must already have a record.
    auto record = [&](const std::string& key) {
        return *Game::UpgradeManager::GetUpgradeSaveData(UpgradeBase(Definition(key)), save);
    };
    EXPECT_EQ(record("t"), (VantorCore::UpgradeSaveData{"t", 0, 1}));
    EXPECT_EQ(record("r"), (VantorCore::UpgradeSaveData{"r", 0, 1}));
    EXPECT_EQ(record("p"), (VantorCore::UpgradeSaveData{"p", 1, 1}));
    EXPECT_EQ(t.CurrentUpgradeLevel(), 1) << "the loaded level lasts until the next load";
}

TEST(UpgradeSpeedValue, TheCurveAtTheLevelItsLastKeyPastTheEndAndNothingWithoutKeys) {
    Engine::Curve curve;
    curve.AddKey(0, 1.0f);
    curve.AddKey(10, 2.0f);
    Game::UpgradeSpeed speed(Definition("s"), curve, false, Game::SpeedTargets::PlayerMoveSpeed);
    // Level 5 lies halfway between the keys at 0 and 10, which gives 1.5. Upgrade has to follow
    // SetUpgradeLevel, as it is the call that brings Value up to the new level.
    speed.SetUpgradeLevel(5);
    speed.Upgrade();
    EXPECT_FLOAT_EQ(speed.Value(), 1.5f);
    // Level 40 is within the upgrade's cap of 99 but beyond the curve's last key at 10, so the
    // value stays at that key's 2.
    speed.SetUpgradeLevel(40);
    speed.Upgrade();
    EXPECT_FLOAT_EQ(speed.Value(), 2.0f);
    Game::UpgradeSpeed rounded(Definition("r"), curve, true, Game::SpeedTargets::PlayerMoveSpeed);
    rounded.SetUpgradeLevel(5);
    rounded.Upgrade();
    EXPECT_FLOAT_EQ(rounded.Value(), 2.0f) << "1.5 rounds half to even";
    // A purchase must also work when the curve has no keys; the value is then 0.
    Game::UpgradeSpeed empty(Definition("e"), Engine::Curve(), false, Game::SpeedTargets::SiloFillSpeed);
    Game::ActiveSaveData save;
    empty.OnUpgraded(&save);
    EXPECT_FLOAT_EQ(empty.Value(), 0.0f);
}

class UpgradeManagerWorld : public EconomyWorld {
protected:
    // Returns a manager that has its authored upgrades but is not yet initialised, so the test
    // decides when the copies are made. The authored upgrades are held as const, which leaves the
    // copies as the objects that change.
    UpgradeManager* Manager(std::vector<std::shared_ptr<const UpgradeBase>> authored) {
        auto* m = world->CreateObject("Upgrades")->AddComponent<UpgradeManager>();
        m->SetAuthoredUpgrades(std::move(authored));
        return m;
    }
};

TEST_F(UpgradeManagerWorld, CopiesTakeTheRemotePricesAndTheAuthoredUpgradesStayAsWritten) {
    // The first lane entry wins over the second, and the boost entry is rejected because its last
    // part is not a number. The text is set before Initialize, which makes the copies and applies
    // the prices.
    Remote({"v0_override_upgrade_price_data=lane,100,25/lane,1,1/boost,500,x"});
    auto lane = std::make_shared<const UpgradeBase>(Definition("lane"));
    // This repeats the key lane with other prices. The copy comes from the first upgrade of a key,
    // so the 7s must not turn up.
    auto second = std::make_shared<const UpgradeBase>(Definition("lane", 7, 7));
    auto boost = std::make_shared<const UpgradeBase>(Definition("boost"));
    UpgradeManager* m = Manager({lane, second, boost});
    m->Initialize();
    // Repeating Initialize, or calling CloneData after it, must not add copies: the list has to
    // stay at one for each of the two keys.
    m->Initialize();
    m->CloneData();
    ASSERT_EQ(m->AllUpgradesList().size(), 2u) << "one copy per key, from the first";
    EXPECT_FLOAT_EQ(m->GetUpgradeClone("lane")->StartCost(), 100.0f);
    EXPECT_EQ(m->GetUpgradeClone("lane")->CostMultiplier(), 25);
    EXPECT_FLOAT_EQ(m->GetUpgradeClone("boost")->StartCost(), 50.0f) << "a broken entry changes nothing";
    EXPECT_FLOAT_EQ(lane->StartCost(), 50.0f) << "the authored upgrade is untouched";
    // Looking up by authored upgrade and by key must lead to the same object, or a level bought
    // through one would not show through the other.
    EXPECT_EQ(m->GetClone(*lane), m->GetUpgradeClone("lane"));
}

TEST_F(UpgradeManagerWorld, LoadingAppliesSavedLevelsAndWritesRecordsForTheRest) {
    UpgradeManager* m = Manager({std::make_shared<const UpgradeBase>(Definition("a", 50, 30, 5)),
                                 std::make_shared<const UpgradeBase>(Definition("b"))});
    m->Initialize();
    Game::ActiveSaveData& save = *host->record;
    // Level 9 lies above the cap of 5 set for a, stranger matches no upgrade, and b has no record
    // yet.
    save.allUpgradeSaveDataList = {{"a", 9, 4}, {"stranger", 2, 2}};
    // The list passed in is the save's own, the same one that gains the missing record for b
    // during the call.
    m->LoadAllUpgrades(save.allUpgradeSaveDataList, save);
    // The container keeps the raw 9 while the level in use is held at 5, so loading does not cut
    // down what was saved.
    EXPECT_EQ(m->GetUpgradeClone("a")->UpgradeLevelContainer(), 9) << "loaded as saved";
    EXPECT_EQ(m->GetUpgradeClone("a")->CurrentUpgradeLevel(), 5) << "counted at the cap";
    ASSERT_EQ(save.allUpgradeSaveDataList.size(), 3u);
    EXPECT_EQ(save.allUpgradeSaveDataList[1].upgradeKeyName, "stranger") << "an unknown record stays";
    EXPECT_EQ(save.allUpgradeSaveDataList[2], (VantorCore::UpgradeSaveData{"b", 0, 0}));
}

TEST_F(UpgradeManagerWorld, APurchaseThroughTheAuthoredUpgradeLevelsTheCopyAndSaves) {
    auto authored = std::make_shared<const UpgradeBase>(Definition("lane"));
    UpgradeManager* m = Manager({authored});
    m->Initialize();
    score->SetScore(321);
    // Purchase takes no money itself: after two purchases the saved balance is still the 321 set
    // above.
    ASSERT_TRUE(m->Purchase(*authored));
    ASSERT_TRUE(m->Purchase(*authored));
    EXPECT_EQ(m->GetUpgradeClone("lane")->CurrentUpgradeLevel(), 2);
    EXPECT_EQ(authored->CurrentUpgradeLevel(), 0) << "one upgrade, one object: the copy";
    const Game::ActiveSaveData saved = ReadSave();
    ASSERT_EQ(saved.allUpgradeSaveDataList.size(), 1u);
    EXPECT_EQ(saved.allUpgradeSaveDataList[0], (VantorCore::UpgradeSaveData{"lane", 2, 2}));
    EXPECT_EQ(saved.score, 321);
    // An upgrade whose key has no copy in the manager is refused with false.
    EXPECT_FALSE(m->Purchase(UpgradeBase(Definition("unknown"))));
}

// Holds the list to which the loaders and parsers append their problems. Fields joins the field
// paths in the order reported, each followed by a space, which is why the expected strings end in
// one.
class UpgradeAssetFiles : public ::testing::Test {
protected:
    std::vector<Game::UpgradeAssetError> errors;
    std::string Fields() const {
        std::string s;
        for (const auto& e : errors) s += e.fieldPath + " ";
        return s;
    }
};

TEST_F(UpgradeAssetFiles, TheShippedFilesAreValidAndDescribeEveryUpgrade) {
    EXPECT_TRUE(Game::UpgradeAssets::ValidateShipped().empty());
    const auto framework = Game::UpgradeAssets::LoadFrameworkUpgrades(errors);
    const auto start = Game::UpgradeAssets::LoadStartUpgrades(errors);
    EXPECT_TRUE(errors.empty()) << Fields();
    EXPECT_FALSE(framework.empty());
    for (const auto& a : start) {
        EXPECT_FALSE(a.name.empty());
        EXPECT_FALSE(a.priceCurve.Empty());
    }
    // The first start upgrade is the income one, so its place in the loaded list matters here.
    EXPECT_FLOAT_EQ(start[0].valueCurve.Evaluate(0), 1.0f) << "a new income upgrade pays the base rate";
}

TEST_F(UpgradeAssetFiles, BrokenFieldsAreNamedWithTheFileAndWhatWasExpected) {
    // The second entry has two curve keys at the same time 0, so the later key is named. The third
    // has a negative cost, an unknown field and a key already taken by the first. The first entry
    // is sound, but one broken entry is enough to discard the whole catalogue.
    const auto upgrades = Game::UpgradeAssets::ParseFrameworkUpgrades(
        R"({"type": "UpgradeCatalogue", "upgrades": [
              {"upgradeKeyName": "a", "upgradeText": "A"},
              {"kind": "UpgradeSpeed", "upgradeKeyName": "b", "upgradeText": "B", "speedCurve": [[0, 1], [0, 2]]},
              {"upgradeKeyName": "a", "upgradeText": "A again", "startCost": -1, "colour": "red"}]})",
        "cat.json", errors);
    EXPECT_TRUE(upgrades.empty()) << "a broken catalogue is not used";
    EXPECT_EQ(
        Fields(),
        "/upgrades/1/speedCurve/1 /upgrades/2/startCost /upgrades/2/colour /upgrades/2/upgradeKeyName ");
    for (const auto& e : errors) EXPECT_EQ(e.file, "cat.json");

    // The parsers add to the list without emptying it, so it is cleared before each new text.
    errors.clear();
    // Income is present with a price curve of the wrong kind, the other three types are missing,
    // and Lvl is not a known type. The unknown name is reported last.
    Game::UpgradeAssets::ParseStartUpgrades(R"({"type": "StartUpgrades", "upgrades": {"Income": {"name": "I",
        "valueCurve": [[0, 1]], "priceCurve": "cheap"}, "Lvl": {}}})",
                                            "start.json", errors);
    EXPECT_EQ(Fields(),
              "/upgrades/Income/priceCurve /upgrades/Level /upgrades/Shield /upgrades/Power /upgrades/Lvl ");
    errors.clear();
    // Text that is not complete JSON has no field to name, so a single problem is reported at the
    // root.
    Game::UpgradeAssets::ParseStartUpgrades("[1, 2", "start.json", errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].fieldPath, "/");
}

TEST_F(UpgradeAssetFiles, AMissingOrDamagedShippedFileIsReportedAndTheGameKeepsBuiltInValues) {
    std::random_device device;
    // The random number gives each run its own directory, so leftovers or a second run at the same
    // time do not mix with this one.
    const auto root =
        std::filesystem::temp_directory_path() / ("vantor-upgrade-assets-" + std::to_string(device()));
    std::filesystem::create_directories(root / "upgrades");
    // The start file is valid JSON without its upgrades, and the framework file is not written at
    // all. That makes one damaged and one missing file, hence two problems. The temporary stream
    // closes at the end of the statement, so the text is on disk before it is read.
    std::ofstream(root / "upgrades" / Game::UpgradeAssets::StartFile) << R"({"type": "StartUpgrades"})";
    const auto previous = Engine::Assets::Root();
    Engine::Assets::SetRoot(root);
    // Clearing the cache after moving the root makes the next load read the new directory instead
    // of reusing what came from the old one.
    Game::UpgradeAssets::ClearCache();
    const auto problems = Game::UpgradeAssets::ValidateShipped();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].file.find(Game::UpgradeAssets::FrameworkFile), std::string::npos);
    EXPECT_EQ(problems[1].fieldPath, "/upgrades");
    EXPECT_FLOAT_EQ(
        Game::UpgradeAssets::StartUpgradeOrDefault(Game::StartTypes::Income).valueCurve.Evaluate(0), 1.0f);
    // The asset root and the cache outlast this test. The root is put back first and the cache
    // cleared second, so that later loads read the shipped files again.
    Engine::Assets::SetRoot(previous);
    Game::UpgradeAssets::ClearCache();
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace EconomyTests
