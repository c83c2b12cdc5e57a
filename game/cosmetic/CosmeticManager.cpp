/*
 * Keeps the player's cosmetic state by merging the authored catalogue, the save record and the
 * remote texts into copies of the items that the manager owns. Initialize runs the merge in a
 * fixed order, because later steps read what earlier ones filled in, and leaves the catch-up on
 * passed rewards to a delayed call. The name indexes and the reward track point into those copies,
 * while saveData holds the texts meant for the disk. Purchases and unlocks change a copy, rewrite
 * its saved entry and go through Save; the reward track maps a level to the item earned there.
 */
#include "game/cosmetic/CosmeticManager.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/math/Saturating.h"
#include "engine/storage/Log.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/GameStateHandler.h"
#include "game/core/LevelManager.h"
#include "game/core/VantorDebug.h"
#include "game/cosmetic/CosmeticCatalogue.h"
#include "game/cosmetic/CosmeticEncoder.h"
#include "game/economy/Formulas.h"
#include "game/remote/CosmeticRemoteKeys.h"
#include "game/remote/PublisherExtension.h"

namespace Game {

namespace {

void Warn(const std::string& message) {
    VantorCore::VantorDebug::Log(message, VantorCore::VantorDebug::Red);
}

// Nothing is put between the elements because each entry closes itself with '/'; an empty list
// gives an empty text.
std::string Joined(const std::vector<std::string>& list) {
    std::string all;
    for (const auto& element : list) all += element;
    return all;
}

// Each saved element holds one entry; the element of a name is found by the entry's name, so even
// an element that does not read back exactly as it would be written is replaced, never doubled.
void RemoveElementsOf(std::vector<std::string>& savedList, const std::string& name) {
    std::erase_if(savedList, [&](const std::string& element) {
        return CosmeticEncoder::GetVaritionName(element) == name;
    });
}

// The index borrows raw pointers from the unique_ptrs, so it has to be rebuilt whenever the copies
// are replaced. Growth of the vector alone does not harm it, since only the unique_ptrs move and
// not the items.
template <class Data>
void Index(std::vector<std::unique_ptr<Data>>& copies, std::map<std::string, Data*>& index) {
    index.clear();
    for (auto& copy : copies) index.emplace(copy->cosmeticName, copy.get());
}

}  // namespace

// Gives 0 until Initialize has set a source. Rewards are looked up by this number plus one, the
// level called active below.
int32_t CosmeticManager::LevelNumber() const {
    return levelNumberSource ? levelNumberSource() : 0;
}

// Wraps the game in a level source that gives 0 when the game or its save is gone. A game that is
// not a Component leaves the owner null, and DelayedInit then does nothing.
void CosmeticManager::Initialize(IGameFlow& game, const std::shared_ptr<ResourceContainer>& resources) {
    // Kept by handle: the game manager is a scene object and may go first.
    auto* owner = dynamic_cast<Engine::Component*>(&game);
    Engine::Ref<Engine::Component> weak(owner);
    Initialize(
        owner,
        [weak]() -> int32_t {
            Engine::Component* c = weak.Get();
            IGameFlow* flow = c ? c->As<IGameFlow>() : nullptr;
            const ActiveSaveData* save = flow ? flow->ActiveSaveData() : nullptr;
            return save ? save->levelNumber : 0;
        },
        resources ? resources->cosmeticResources : nullptr);
}

// Does the real set-up, once: a second call returns at the first line and keeps the state and
// owner it has. Without a save manager or a readable save it starts from a default record.
void CosmeticManager::Initialize(Engine::Component* owner, std::function<int32_t()> levelNumber,
                                 std::shared_ptr<const CosmeticResources> resources) {
    if (initialized) return;
    gameManager = owner;
    levelNumberSource = std::move(levelNumber);
    cosmeticResources = resources ? std::move(resources) : CosmeticCatalogue::Shipped();
    // The steps below use cosmeticResources without a test, so an empty container stands in when
    // there is no catalogue.
    if (!cosmeticResources) cosmeticResources = std::make_shared<CosmeticResources>();

    std::optional<CosmeticSaveData> loaded = saveManager ? saveManager->Load() : std::nullopt;
    saveData = loaded ? std::move(*loaded) : CosmeticSaveData{};

    // The order matters: InitCurrents needs the name indexes built here, and the remote steps keep
    // the purchased, showed and unlocked flags that InitSavedList has merged into the copies.
    InitDictionaries();
    InitCurrents();
    InitSavedList(costumeDataDict, saveData.CostumeList);
    InitSavedList(accessoryDataDict, saveData.AccessoryList);
    InitCostumeRemote();
    InitAccessoryRemote();
    Save();
    // Set before the next call because ListenToGameState returns while this is false.
    initialized = true;
    ListenToGameState();
    Invoke(DelayedInitSeconds, [this] { DelayedInit(); });
}

void CosmeticManager::OnEnable() {
    if (HasStarted()) ListenToGameState();
}

void CosmeticManager::Start() {
    ListenToGameState();
}

// Called from Initialize, Start and OnEnable, whichever comes first with everything ready. The
// count test keeps it to one subscription, and a call made while there is no state handler leaves
// the way open for a later one.
void CosmeticManager::ListenToGameState() {
    if (!initialized || subscriptions.Count() > 0) return;
    // A level that has no reward left ahead does not ask for the next one; the item it was heading
    // for must not stay armed for it (it would be unlocked again on every level).
    if (auto* states = VantorCore::GameStateHandler::Instance())
        subscriptions += states->OnGameStateChanged.Connect([this](VantorCore::GameState state) {
            if (state == VantorCore::GameState::Init && CheckOverMaxLevel()) {
                currentEndRewarded = nullptr;
                currentPercent = 0.0f;
            }
        });
}

// Builds the copies, the reward track and the indexes. The saved texts are read here directly
// because the copies still carry only their authored flags; InitSavedList merges the save in
// later.
void CosmeticManager::InitDictionaries() {
    const CostumeContainer& costumes = cosmeticResources->costumeContainer;
    const AccessoryContainer& accessories = cosmeticResources->accessoryContainerContainer;
    const CostumeData* defaultCostume = costumes.defaultCostumeData.get();
    const AccessoryData* defaultAccessory = accessories.defaultAccessoryData.get();
    if (defaultCostume && !defaultCostume->flags.purchased) Warn("Default Costume must be purchased");
    if (defaultCostume && !defaultCostume->flags.unlocked) Warn("Default Costume must be unlocked");
    if (defaultAccessory && !defaultAccessory->flags.purchased) Warn("Default Accessory must be purchased");
    if (defaultAccessory && !defaultAccessory->flags.unlocked) Warn("Default Accessory must be unlocked");

    // Named, not bound: a lambda below reads them, and not every compiler we build with lets a
    // lambda capture a structured binding.
    const auto rewardTrack = CosmeticEncoder::TryGetVariationOrder(PublisherExtension::GetRemoteString(
        CosmeticRemoteKeys::EndGameRewardKey, cosmeticResources->SetAndGetLocalEndGameRemoteKey()));
    const auto& rewardEnabled = rewardTrack.first;
    const auto& rewardOrder = rewardTrack.second;
    const auto savedCostumes = CosmeticEncoder::GetCosmeticFlags(Joined(saveData.CostumeList));
    const auto savedAccessories = CosmeticEncoder::GetCosmeticFlags(Joined(saveData.AccessoryList));

    // The track points into the copies, so it is emptied before they are destroyed below.
    rewardDataDict.clear();
    // Puts an item on the track unless it is already earned, is the default item or has no enabled
    // reward entry. A level holds one reward and the first to claim it stays, so a costume wins
    // over an accessory with the same order, costumes being placed first.
    auto putOnTrack = [&](CosmeticData& copy, const CosmeticData* defaultItem,
                          const std::map<std::string, CosmeticFlags>& saved) {
        if (auto s = saved.find(copy.cosmeticName);
            s != saved.end() && (s->second.purchased || s->second.unlocked))
            return;  // already earned
        if (defaultItem && copy.cosmeticName == defaultItem->cosmeticName) return;
        auto enabled = rewardEnabled.find(copy.cosmeticName);
        if (enabled == rewardEnabled.end() || !enabled->second) return;
        // at() throws on a missing name, so this relies on both maps of the pair holding the same
        // names.
        const int32_t order = rewardOrder.at(copy.cosmeticName);
        auto [at, added] = rewardDataDict.emplace(order, &copy);
        if (!added)
            Engine::Log::Warning("level-end reward " + copy.cosmeticName +
                                 " skipped: " + at->second->cosmeticName + " is the reward of level " +
                                 std::to_string(order) + " already");
    };

    std::set<std::string> names;
    costumeDataDict.clear();
    for (const auto& authored : costumes.costumeDataList) {
        // The null test comes first so the name is read only from a real item. Of two items with
        // one name the first is kept, which lets a name stand for a single copy in the index.
        if (!authored || !names.insert(authored->cosmeticName).second) continue;
        costumeDataDict.push_back(std::make_unique<CostumeData>(*authored));
        putOnTrack(*costumeDataDict.back(), defaultCostume, savedCostumes);
    }
    // Cleared so that an accessory may carry the same name as a costume; the two kinds have
    // separate indexes.
    names.clear();
    accessoryDataDict.clear();
    for (const auto& authored : accessories.accessoryDataList) {
        if (!authored || !names.insert(authored->cosmeticName).second) continue;
        accessoryDataDict.push_back(std::make_unique<AccessoryData>(*authored));
        putOnTrack(*accessoryDataDict.back(), defaultAccessory, savedAccessories);
    }
    Index(costumeDataDict, costumeIndex);
    Index(accessoryDataDict, accessoryIndex);
    // The map is sorted by level, so its last key is the highest reward level. With an empty track
    // this is 0, and CheckOverMaxLevel then holds from level number 0 on.
    maxLevel = rewardDataDict.empty() ? 0 : rewardDataDict.rbegin()->first;
}

// Falls back to the default item when the saved name is empty or no longer in the catalogue.
// Without a default the saved name stays, and the current-item lookups answer null for an unknown
// one. Nothing is written here; Initialize saves afterwards.
void CosmeticManager::InitCurrents() {
    const CostumeData* defaultCostume = cosmeticResources->costumeContainer.defaultCostumeData.get();
    const AccessoryData* defaultAccessory =
        cosmeticResources->accessoryContainerContainer.defaultAccessoryData.get();
    if (saveData.CurrentCostume.empty() || !costumeIndex.contains(saveData.CurrentCostume)) {
        if (defaultCostume) {
            saveData.CurrentCostume = defaultCostume->cosmeticName;
            if (!defaultCostume->flags.available)
                Warn("Default Costume must be available: " + defaultCostume->cosmeticName);
        }
    }
    if (saveData.CurrentAccessory.empty() || !accessoryIndex.contains(saveData.CurrentAccessory)) {
        if (defaultAccessory) {
            saveData.CurrentAccessory = defaultAccessory->cosmeticName;
            if (!defaultAccessory->flags.available)
                Warn("Default Accessory must be available: " + defaultAccessory->cosmeticName);
        }
    }
}

// Brings copies and saved list into agreement, so that afterwards each copy has an entry. Entries
// for names outside the catalogue are left in the list.
template <class Data>
void CosmeticManager::InitSavedList(std::vector<std::unique_ptr<Data>>& copies,
                                    std::vector<std::string>& savedList) {
    // Parsed once up front, since the loop below removes and appends elements of the same list.
    const auto saved = CosmeticEncoder::GetCosmeticFlags(Joined(savedList));
    for (auto& copy : copies) {
        auto s = saved.find(copy->cosmeticName);
        if (s != saved.end()) {
            const CosmeticFlags& entry = s->second;
            // What the save says the player earned wins over the catalogue, for every copy: a copy
            // that kept its authored "not purchased" would be written back so by the next unlock.
            copy->flags.purchased = copy->flags.purchased || entry.purchased;
            copy->flags.unlocked = copy->flags.unlocked || entry.unlocked;
            copy->flags.showed = copy->flags.showed || entry.showed;
            // The entry of an owned item, or of one the catalogue does not allow, stays exactly as
            // saved. Any other is dropped and written again with the merged flags: authored as
            // showed and saved as unlocked, it comes back with both.
            if (!copy->flags.allowed || entry.purchased) continue;
            RemoveElementsOf(savedList, copy->cosmeticName);
        }
        savedList.push_back(CosmeticEncoder::GetVariationKey(copy->cosmeticName, copy->flags));
    }
}

// Lays the remote values over the costumes. A costume absent from the remote costume text keeps
// its authored flags, cost and reward fields, even if the reward text names it.
void CosmeticManager::InitCostumeRemote() {
    const std::string key = PublisherExtension::GetRemoteString(
        CosmeticRemoteKeys::CostumeKey, cosmeticResources->costumeContainer.SetAndGetLocalRemoteKey());
    const auto flags = CosmeticEncoder::GetRemoteCosmeticFlags(key);
    const auto costs = CosmeticEncoder::GetRemoteCosmeticCost(key);
    const auto [rewardEnabled, rewardOrder] =
        CosmeticEncoder::TryGetVariationOrder(PublisherExtension::GetRemoteString(
            CosmeticRemoteKeys::EndGameRewardKey, cosmeticResources->SetAndGetLocalEndGameRemoteKey()));
    for (auto& copy : costumeDataDict) {
        auto f = flags.find(copy->cosmeticName);
        if (f == flags.end()) continue;
        if (auto r = rewardEnabled.find(copy->cosmeticName); r != rewardEnabled.end()) {
            copy->endGameReward = r->second;
            copy->endGameRewardOrder = rewardOrder.at(copy->cosmeticName);
        }
        // The remote entry replaces the whole set of flags, but its text has no purchased, showed
        // or unlocked value. Those three are carried over from the copy, otherwise each start
        // would reset what the player earned.
        CosmeticFlags merged = f->second;
        merged.purchased = copy->flags.purchased;
        merged.showed = copy->flags.showed;
        merged.unlocked = copy->flags.unlocked;
        copy->flags = merged;
        // Flags and costs are read from the same text; at() throws if a name with flags has no
        // cost.
        copy->cost = costs.at(copy->cosmeticName);
    }
}

// Keeps the player's three flags in the same way as the costume step, so it too has to run after
// InitSavedList.
void CosmeticManager::InitAccessoryRemote() {
    const std::string key = PublisherExtension::GetRemoteString(
        CosmeticRemoteKeys::AccessoryKey,
        cosmeticResources->accessoryContainerContainer.SetAndGetLocalRemoteKey());
    const auto flags = CosmeticEncoder::GetRemoteCosmeticFlags(key);
    const auto costs = CosmeticEncoder::GetRemoteCosmeticCost(key);
    for (auto& copy : accessoryDataDict) {
        auto f = flags.find(copy->cosmeticName);
        if (f == flags.end()) continue;
        CosmeticFlags merged = f->second;
        merged.purchased = copy->flags.purchased;
        merged.showed = copy->flags.showed;
        merged.unlocked = copy->flags.unlocked;
        copy->flags = merged;
        copy->cost = costs.at(copy->cosmeticName);
    }
}

// Unlocks rewards of levels already passed, for example after the track has changed. With level
// number 5 the active level is 6, so rewards of orders up to 5 are unlocked and the one of order 6
// is still to be earned. Passing false leaves the last unlock level alone, so the progress towards
// the next reward does not jump.
void CosmeticManager::DelayedInit() {
    if (!gameManager) return;
    const int32_t active = Engine::SatAdd(LevelNumber(), 1);
    for (auto& copy : costumeDataDict)
        if (copy->endGameReward && copy->endGameRewardOrder < active) UnlockCostume(*copy, false);
    for (auto& copy : accessoryDataDict)
        if (copy->endGameReward && copy->endGameRewardOrder < active) UnlockAccessory(*copy, false);
}

// Returning early skips only the disk; saveData and the copies keep their changes for the rest of
// the session.
void CosmeticManager::Save() {
    // A level played on its own (--level) keeps no progress, the cosmetic kind included.
    if (const IGameFlow* game = IGameFlow::Find()) {
        if (const LevelManager* levels = game->LevelManager(); levels && levels->PlaySpecificLevel()) return;
    }
    if (saveManager) saveManager->Save(saveData);
}

// ---- lookups ----

CostumeData* CosmeticManager::GetCurrentCostumeData() const {
    return GetSpecificCostumeData(saveData.CurrentCostume);
}

// The pointer is to the manager's own copy, so a change through it is seen everywhere but reaches
// the disk only once its entry is rewritten. Null for an unknown name.
CostumeData* CosmeticManager::GetSpecificCostumeData(const std::string& currentName) const {
    auto it = costumeIndex.find(currentName);
    return it == costumeIndex.end() ? nullptr : it->second;
}

AccessoryData* CosmeticManager::GetCurrentAccessoryData() const {
    return GetSpesificAccessoryData(saveData.CurrentAccessory);
}

AccessoryData* CosmeticManager::GetSpesificAccessoryData(const std::string& currentName) const {
    auto it = accessoryIndex.find(currentName);
    return it == accessoryIndex.end() ? nullptr : it->second;
}

// Finds the manager's copy by name, so a caller may pass an authored item and still have the copy
// changed. Any kind other than Costume is looked up among the accessories.
CosmeticData* CosmeticManager::FindCopy(const ICosmeticData& item, ICosmeticData::Kind kind) const {
    if (kind == ICosmeticData::Kind::Costume) return GetSpecificCostumeData(item.CosmeticName());
    return GetSpesificAccessoryData(item.CosmeticName());
}

std::string CosmeticManager::CurrentCollectableCollectParticle() const {
    const CostumeData* current = GetCurrentCostumeData();
    return current ? current->collectableCollectParticle : std::string();
}

// ---- store lists ----

template <class Data>
std::vector<Data*> CosmeticManager::StoreList(const std::vector<std::string>& savedList,
                                              const std::map<std::string, Data*>& index,
                                              const CosmeticData* defaultItem) {
    // Lists the items the store may show, and refreshes the three saved flags of each listed copy
    // on the way.
    const auto saved = CosmeticEncoder::GetCosmeticFlags(Joined(savedList));
    std::vector<Data*> result;
    std::set<std::string> listed;
    for (const std::string& element : savedList) {
        const std::string name = CosmeticEncoder::GetVaritionName(element);
        auto s = saved.find(name);
        auto copyAt = index.find(name);
        // Skips an element whose entry could not be read, a name the catalogue does not have and a
        // name already listed.
        if (s == saved.end() || copyAt == index.end() || !listed.insert(name).second) continue;
        Data* copy = copyAt->second;
        if (!copy->flags.allowed) continue;
        // An item withdrawn from the store stays listed for a player who owns it.
        if (!copy->flags.available && !s->second.purchased) continue;
        copy->flags.purchased = s->second.purchased;
        copy->flags.showed = s->second.showed;
        copy->flags.unlocked = s->second.unlocked;
        result.push_back(copy);
    }
    // The default item sorts as 0 and rewards by their level, so the default comes before rewards
    // of orders 5 and 10. The remaining items share one key, and the stable sort keeps those in
    // the order of the saved list.
    auto key = [defaultItem](const Data* d) -> int32_t {
        if (defaultItem && d->cosmeticName == defaultItem->cosmeticName) return 0;
        return d->endGameReward ? d->endGameRewardOrder : UnorderedSortKey;
    };
    std::stable_sort(result.begin(), result.end(),
                     [&](const Data* a, const Data* b) { return key(a) < key(b); });
    return result;
}

std::vector<CostumeData*> CosmeticManager::GetCostumeDataList() {
    if (!cosmeticResources) return {};
    return StoreList(saveData.CostumeList, costumeIndex,
                     cosmeticResources->costumeContainer.defaultCostumeData.get());
}

std::vector<AccessoryData*> CosmeticManager::GetAccessoryDataList() {
    if (!cosmeticResources) return {};
    return StoreList(saveData.AccessoryList, accessoryIndex,
                     cosmeticResources->accessoryContainerContainer.defaultAccessoryData.get());
}

// ---- selection and ownership ----

void CosmeticManager::ChangeCurrentCostume(const std::string& targetCosmeticName) {
    // An unknown name changes nothing: no event, no save.
    CostumeData* copy = GetSpecificCostumeData(targetCosmeticName);
    if (!copy) return;
    // Set before the events, so a listener that asks for the current costume gets the new one.
    saveData.CurrentCostume = copy->cosmeticName;
    OnChangeCurrentCostume.Invoke(*copy);
    onChangeParticle.Invoke(copy->collectableCollectParticle);
    Save();
}

void CosmeticManager::ChangeCurrentAccessory(const std::string& targetCosmeticName) {
    AccessoryData* copy = GetSpesificAccessoryData(targetCosmeticName);
    if (!copy) return;
    saveData.CurrentAccessory = copy->cosmeticName;
    OnChangeAccessoryCostume.Invoke(*copy);
    Save();
}

// Marks the copy as owned and rewrites its entry; the unlocked flag is not touched.
void CosmeticManager::PurchaseCostume(const ICosmeticData& currentCosmetic) {
    CosmeticData* copy = FindCopy(currentCosmetic, ICosmeticData::Kind::Costume);
    if (!copy) return;
    copy->flags.purchased = true;
    SaveSpecificForCostume(copy->cosmeticName, copy->flags);
}

void CosmeticManager::PurchaseAccessory(const ICosmeticData& currentCosmetic) {
    CosmeticData* copy = FindCopy(currentCosmetic, ICosmeticData::Kind::Accessory);
    if (!copy) return;
    copy->flags.purchased = true;
    SaveSpecificForAccessory(copy->cosmeticName, copy->flags);
}

// Safe to repeat: the entry is written each time, but OnCosmeticUnlocked fires only when the item
// was locked before. With saveLast the active level becomes the start of the span that progress
// towards the next reward is measured over.
void CosmeticManager::UnlockCostume(const ICosmeticData& cosmeticData, bool saveLast) {
    CosmeticData* copy = FindCopy(cosmeticData, ICosmeticData::Kind::Costume);
    if (!copy) return;
    const bool wasLocked = !copy->flags.unlocked;
    copy->flags.unlocked = true;
    if (saveLast) saveData.LastUnlockedCosmeticLevel = Engine::SatAdd(LevelNumber(), 1);
    // Saved before the event, so listeners find the record already up to date.
    SaveSpecificForCostume(copy->cosmeticName, copy->flags);
    if (wasLocked) OnCosmeticUnlocked.Invoke(*copy);
}

void CosmeticManager::UnlockAccessory(const ICosmeticData& cosmeticData, bool saveLast) {
    CosmeticData* copy = FindCopy(cosmeticData, ICosmeticData::Kind::Accessory);
    if (!copy) return;
    const bool wasLocked = !copy->flags.unlocked;
    copy->flags.unlocked = true;
    if (saveLast) saveData.LastUnlockedCosmeticLevel = Engine::SatAdd(LevelNumber(), 1);
    SaveSpecificForAccessory(copy->cosmeticName, copy->flags);
    if (wasLocked) OnCosmeticUnlocked.Invoke(*copy);
}

// Replaces the entry of a name and moves it to the end of the list, which also moves the item
// behind others with the same sort key in the store. cosmeticName must not refer to a string
// inside savedList, because the removal shifts or destroys those.
void CosmeticManager::SaveSpecific(std::vector<std::string>& savedList, const std::string& cosmeticName,
                                   const CosmeticFlags& flag) {
    RemoveElementsOf(savedList, cosmeticName);
    savedList.push_back(CosmeticEncoder::GetVariationKey(cosmeticName, flag));
    Save();
}

void CosmeticManager::SaveSpecificForCostume(const std::string& cosmeticName, const CosmeticFlags& flag) {
    SaveSpecific(saveData.CostumeList, cosmeticName, flag);
}

void CosmeticManager::SaveSpecificForAccessory(const std::string& cosmeticName, const CosmeticFlags& flag) {
    SaveSpecific(saveData.AccessoryList, cosmeticName, flag);
}

// ---- the reward track ----

const CosmeticData* CosmeticManager::GetNextEndRewardedCosmeticData(float& percent) {
    // Finds the reward being played for and arms it with its progress. percent is -1 when no
    // reward lies ahead, which tells that case from a progress of 0.
    const int32_t active = Engine::SatAdd(LevelNumber(), 1);
    percent = -1.0f;
    if (rewardDataDict.empty()) return nullptr;
    // The first reward at or after the active level, so one due at this very level still counts.
    auto next = rewardDataDict.lower_bound(active);
    if (next == rewardDataDict.end()) {
        // Nothing is left ahead: nothing may stay armed from an earlier level.
        currentEndRewarded = nullptr;
        currentPercent = 0.0f;
        return nullptr;
    }
    const int32_t last = saveData.LastUnlockedCosmeticLevel;
    // With the last unlock at 2, the next reward at 6 and level number 3, the active level is 4: 2
    // of 4 levels are done and percent is 0.5. The subtractions saturate, so an extreme saved
    // level cannot overflow.
    const int32_t span = Engine::SatSub(next->first, last);
    const int32_t done = Engine::SatSub(active, last);
    // An empty span (the last unlock was at this very level) is complete; otherwise the share of
    // the span played, held within [0, 1] whatever the save says the last unlock was.
    const double mapped = span <= 0 ? 1.0 : Formula1::Map(done, 0, span, 0, 1);
    // The finite test comes before the clamp because a NaN would pass through clamp unchanged.
    percent = static_cast<float>(std::clamp(std::isfinite(mapped) ? mapped : 1.0, 0.0, 1.0));
    currentPercent = percent;
    currentEndRewarded = next->second;
    return next->second;
}

// Wants an exact match, unlike the search for the next reward: level number 4 finds only a reward
// of order 5.
const CosmeticData* CosmeticManager::GetEndRewardCosmeticData() const {
    auto it = rewardDataDict.find(Engine::SatAdd(LevelNumber(), 1));
    return it == rewardDataDict.end() ? nullptr : it->second;
}

// With the last reward at level 10 this is false at level number 9, when level 10 is active, and
// true from 10 on.
bool CosmeticManager::CheckOverMaxLevel() const {
    return LevelNumber() >= maxLevel;
}

}  // namespace Game
