/*
 * Runs one level from set-up to the win screen. Awake gathers the pickups and enemies and orders
 * them along the road; Start resets the run, applies the remote look, raises the numbers and may
 * show an offer. The InGame state then starts the run, and EndLevel saves the win and chains the
 * closing popups into the win screen. The isGameStarted and isLevelEnd flags make those two steps
 * happen once. Services are looked up at the point of use, and a missing one is tolerated.
 */
#include "game/level/Level.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/math/Random.h"
#include "engine/math/Rounding.h"
#include "engine/math/Saturating.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/Log.h"
#include "engine/time/Time.h"
#include "game/analytics/PublisherEvents.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/GameStateHandler.h"
#include "game/core/IGameFlow.h"
#include "game/core/LevelManager.h"
#include "game/core/Singleton.h"
#include "game/economy/UpgradeValues.h"
#include "game/level/CollectableController.h"
#include "game/level/EnemyBase.h"
#include "game/level/IAdsManager.h"
#include "game/level/ICosmeticManager.h"
#include "game/level/ICostumePreviewTrigger.h"
#include "game/level/IGenericOfferController.h"
#include "game/level/ILevelFx.h"
#include "game/level/IPopupManager.h"
#include "game/level/IRemoteMaterialChanger.h"
#include "game/level/ISpecialOfferCostumeRoot.h"
#include "game/level/IStartUpgradeManager.h"
#include "game/level/LevelAdGates.h"
#include "game/level/ServiceLookup.h"
#include "game/presentation/BaseUIManager.h"
#include "game/remote/DefaultValueKeys.h"
#include "game/remote/GeneralHelperRemote.h"
#include "game/remote/PublisherExtension.h"
#include "game/remote/RemoteKeys.h"

namespace Game {

namespace {

// A tolerance absorbs float rounding: 0.995 counts as complete, 0.98 does not.
bool ProgressComplete(float percent) {
    return std::fabs(percent - 1.0f) < 0.01f;
}

// Claiming the reward: an accessory is bought and worn as an accessory, a costume as a costume.
void ClaimCosmetic(const ICosmeticData& item) {
    ICosmeticManager* cosmetics = FindService<ICosmeticManager>();
    if (!cosmetics) return;
    if (item.CosmeticKind() == ICosmeticData::Kind::Accessory) {
        cosmetics->PurchaseAccessory(item);
        cosmetics->ChangeCurrentAccessory(item.CosmeticName());
    } else {
        cosmetics->PurchaseCostume(item);
        cosmetics->ChangeCurrentCostume(item.CosmeticName());
    }
}

float WeightAt(const std::map<int32_t, float>& weights, int32_t index, float fallback) {
    auto it = weights.find(index);
    return it == weights.end() ? fallback : it->second;
}

}  // namespace

// ---- remote tunables ----

bool Level::UseDistanceBasedRandomScale() {
    return PublisherExtension::GetRemoteBool(RemoteKeys::UseDistanceBasedRandomScale, true);
}
bool Level::UseFogColorChange() {
    return PublisherExtension::GetRemoteBool(RemoteKeys::UseFogColorChange, true);
}
bool Level::EnableFog() {
    return PublisherExtension::GetRemoteBool(RemoteKeys::EnableFog, true);
}
bool Level::EnableGenericOffer() {
    return PublisherExtension::GetRemoteBool(RemoteKeys::EnableGenericOffer, false);
}
int32_t Level::GenericOfferShowLevelNumber() {
    // Compared with the saved number plus one, so 3 admits offers once the saved number reaches 2.
    return PublisherExtension::GetRemoteInt(RemoteKeys::GenericOfferShowLevelNumber, 3);
}
bool Level::EnableGenericOfferLastLevelCheck() {
    return PublisherExtension::GetRemoteBool(RemoteKeys::GenericOfferEnableLastShownLevelCheck, true);
}
float Level::GenericOfferShowPercent() {
    return PublisherExtension::GetRemoteFloat(RemoteKeys::GenericOfferShowPercent, 100.0f);
}

// ---- lifecycle ----

void Level::Awake() {
    SetFog(true);
    // Counted before the early return below, since CollectedShare01 needs the total even when the
    // random scaling is off.
    collectableCount =
        static_cast<int32_t>(GetGameObject().GetComponentsInChildren<CollectableController>(true).size());
    if (!UseDistanceBasedRandomScale()) return;

    std::vector<CollectableController*> main;
    for (CollectableController* c : GetGameObject().GetComponentsInChildren<CollectableController>(true)) {
        if (c->ForSideRoad())
            sideRoadCollectables.emplace_back(c);
        else
            main.push_back(c);
    }
    // The raise in AdjustDistanceBasedRandomScale stops at the first pickup beyond an enemy, so
    // this list must run from the start of the road to its end. Ties keep their found order.
    std::stable_sort(main.begin(), main.end(), [](CollectableController* a, CollectableController* b) {
        return a->Percent() < b->Percent();
    });
    for (CollectableController* c : main) mainRoadCollectables.emplace_back(c);

    std::vector<EnemyBase*> found = GetGameObject().GetComponentsInChildren<EnemyBase>(true);
    std::stable_sort(found.begin(), found.end(),
                     [](EnemyBase* a, EnemyBase* b) { return a->Percent() < b->Percent(); });
    for (EnemyBase* e : found) enemies.emplace_back(e);
}

void Level::Start() {
    Initialize();
    PrepareStart();
    if (AddRemoteUserInterface) AddRemoteUserInterface(GetGameObject());
    AdjustDistanceBasedRandomScale();
    OfferGenericRandom(true);
}

void Level::Update() {
    // Called for its side effect: each frame of the run records the furthest progress, even when
    // nobody reads it.
    if (isGameStarted && !isLevelEnd) Progress01();
}

void Level::OnDisable() {
    // A level replaced while adverts are still starting must not hear their announcement.
    adsInitConnection.Disconnect();
}

void Level::SetFog(bool enabled) const {
    Engine::RenderSettings& settings = Engine::RenderSettings::Current();
    settings.fog = enabled;
    settings.fogStartDistance = fogStartDistance;
    settings.fogEndDistance = fogEndDistance;
}

IGameFlow* Level::FindGameManager() const {
    return IGameFlow::Find();
}

int32_t Level::SavedLevelNumber() const {
    IGameFlow* gm = FindGameManager();
    const ActiveSaveData* save = gm ? gm->ActiveSaveData() : nullptr;
    // 0 without a manager or a save; callers add one to get the level being played.
    return save ? save->levelNumber : 0;
}

ICostumePreviewTrigger* Level::CurrentCostumePreviewTrigger() const {
    return dynamic_cast<ICostumePreviewTrigger*>(currentCostumePreviewTrigger.Get());
}

float Level::Progress01() const {
    const Engine::SplineComputer* road = progressRoad.Get();
    const Engine::Transform* runner = progressRunner.Get();
    if (!road || !runner) return progressHighWater;
    // A positive progressEndDistance sets where the measure ends: with 150 on a road of 200, a
    // runner at 75 is halfway. Otherwise the whole road counts.
    const double end = progressEndDistance > 0.0 ? progressEndDistance : road->Length();
    // Written as a negation so that a NaN length is turned away along with zero and negative ones.
    if (!(end > 0.0)) return progressHighWater;
    const Engine::Vec3 position = runner->Position();
    const uint64_t revision = road->Revision();
    ProgressSample& last = lastProgress;
    // The runner is projected onto the road again only when one of these inputs has changed, so
    // repeated calls in a frame reuse the share. A new value that affects the result must join
    // this comparison.
    if (!last.valid || last.road != road || last.runner != runner || last.revision != revision ||
        last.end != end || last.position != position) {
        const double along = road->PercentToDistance(road->Project(position).percent);
        last = {road, runner, revision, end, position, static_cast<float>(std::clamp(along / end, 0.0, 1.0)),
                true};
    }
    const float share = last.share;
    progressHighWater = std::max(progressHighWater, share);
    return progressHighWater;
}

float Level::CollectedShare01() const {
    // Guards the division for a level without pickups. Otherwise 3 collected of 4 gives 0.75, and
    // the clamp caps pickups noted beyond the initial count.
    if (collectableCount <= 0) return 0.0f;
    return std::clamp(static_cast<float>(collectedCount) / static_cast<float>(collectableCount), 0.0f, 1.0f);
}

void Level::PrepareStart() {
    progressHighWater = 0.0f;
    if (auto* states = VantorCore::GameStateHandler::Instance())
        states->ChangeGameState(VantorCore::GameState::Init);

    if (auto* costumeRoot = FindService<ISpecialOfferCostumeRoot>()) costumeRoot->Close();

    CheckRemote();
    if (auto* upgrades = FindService<IStartUpgradeManager>()) upgrades->Open();
    CheckAds();

    if (auto* states = VantorCore::GameStateHandler::Instance())
        subscriptions +=
            states->OnGameStateChanged.Connect([this](VantorCore::GameState s) { OnGameStateChanged(s); });

    if (auto* cosmetics = FindService<ICosmeticManager>()) {
        if (!cosmetics->CheckOverMaxLevel()) {
            float unusedPercent = 0.0f;
            // Called to prepare the reward that the Bonus state and CheckCostumePreview read
            // later; the percentage it hands back is not needed here.
            cosmetics->GetNextEndRewardedCosmeticData(unusedPercent);
        }
    }
}

void Level::CheckRemote() {
    const int32_t n = Engine::SatAdd(SavedLevelNumber(), 1);
    IRemoteMaterialChanger* changer = FindService<IRemoteMaterialChanger>();

    const Engine::MaterialPtr sky =
        changer ? changer->GetRemoteSkyboxMaterial(skyboxMaterial, n) : skyboxMaterial;
    const Engine::Color fog = changer ? changer->GetRemoteFogColor(fogColor, n) : fogColor;

    SetFog(EnableFog());
    // The fog colour goes with the sky: without a sky material neither is touched.
    if (sky) {
        GeneralHelperRemote::ChangeSkybox(sky);
        if (UseFogColorChange()) GeneralHelperRemote::ChangeFogColor(fog);
    }

    Engine::MeshRenderer* road = roadRenderer.Get();
    if (!road) return;
    Engine::MaterialPtr roadMat = changer ? changer->GetRoadMaterial(roadMaterial, n) : roadMaterial;
    Engine::MaterialPtr sideMat = changer ? changer->GetRoadSideMaterial(sideMaterial, n) : sideMaterial;
    // Slot 0 is the road and slot 1 its side, so both must exist. A null material leaves its slot
    // as it was.
    if (road->MaterialCount() > 1) {
        std::vector<Engine::MaterialPtr> slots = road->Materials();
        if (roadMat) slots[0] = roadMat;
        if (sideMat) slots[1] = sideMat;
        road->SetMaterials(std::move(slots));
    }

    Engine::MaterialPtr a = changer ? changer->GetSideRoadMaterial(sideRoadMaterial, n) : sideRoadMaterial;
    Engine::MaterialPtr b =
        changer ? changer->GetSideRoadSideMaterial(sideRoadSideMaterial, n) : sideRoadSideMaterial;
    Engine::MaterialPtr c = changer ? changer->GetSideRoadSecondSideMaterial(sideRoadSecondSideMaterial, n)
                                    : sideRoadSecondSideMaterial;
    for (const auto& ref : sideRoadMeshList) {
        Engine::MeshRenderer* side = ref.Get();
        if (!side || side->MaterialCount() < 3) continue;
        std::vector<Engine::MaterialPtr> slots = side->Materials();
        if (a) slots[0] = a;
        if (b) slots[1] = b;
        if (c) slots[2] = c;
        side->SetMaterials(std::move(slots));
    }
}

void Level::OnGameStateChanged(VantorCore::GameState state) {
    switch (state) {
        case VantorCore::GameState::Bonus: {
            LevelFx::SpeedBoost();
            SetFog(false);
            ICosmeticManager* cosmetics = FindService<ICosmeticManager>();
            if (!cosmetics) break;
            const ICosmeticData* item = cosmetics->CurrentEndRewardedCosmeticData();
            // The reward is unlocked only when its progress is full; CheckCostumePreview applies
            // the same test when there is no preview gate.
            if (!item || !ProgressComplete(cosmetics->CurrentPercent())) break;
            if (item->CosmeticKind() == ICosmeticData::Kind::Costume)
                cosmetics->UnlockCostume(*item, true);
            else
                cosmetics->UnlockAccessory(*item, true);
            break;
        }
        case VantorCore::GameState::InGame:
            StartLevel();
            break;
        default:
            break;
    }
}

void Level::StartLevel() {
    // InGame can come round again, for instance after the settings panel, and must not announce a
    // second start.
    if (isGameStarted) return;
    isGameStarted = true;
    if (auto* popups = FindService<IPopupManager>()) popups->CloseOneTimeSpecialOffer();
    OnLevelStartedAction.Invoke();
    if (auto* upgrades = FindService<IStartUpgradeManager>()) upgrades->Close();
    PublisherEvents::LevelStarted(Engine::SatAdd(SavedLevelNumber(), 1));
}

void Level::EndLevel() {
    if (isLevelEnd) return;
    isLevelEnd = true;

    LevelFx::Win();
    // Read before ExecuteWinCaseSaveActions, so the win event and the advert keep the number of
    // the level just finished, whatever saving changes.
    const int32_t won = Engine::SatAdd(SavedLevelNumber(), 1);
    if (auto* ui = FindService<VantorCore::BaseUIManager>()) ui->AdjustWinEvent(won);
    if (IGameFlow* gm = FindGameManager()) gm->ExecuteWinCaseSaveActions();

    // With a popup, the upgrade choice and the advert both wait for it to close. Without one, the
    // choice follows after a short delay and the advert is requested at once.
    if (IPopup* popup = CheckCostumePreview()) {
        // The level may be gone when the popup closes, so this callback holds a Ref; the advert
        // callback needs only the number.
        Engine::Ref<Level> self(this);
        popup->AddOnClosed([self] {
            if (Level* level = self.Get()) level->ShowEndGameUpgradePopup();
        });
        popup->AddOnClosed([won] { LevelAdGates::PlayInterAdOnLevelCompleted(won); });
    } else {
        Invoke(1.0f, [this] { ShowEndGameUpgradePopup(); });
        LevelAdGates::PlayInterAdOnLevelCompleted(won);
    }
}

IPopup* Level::CheckCostumePreview() {
    ICosmeticManager* cosmetics = FindService<ICosmeticManager>();
    if (!cosmetics || cosmetics->CheckOverMaxLevel()) return nullptr;
    IPopupManager* popups = FindService<IPopupManager>();
    if (!popups) return nullptr;

    const ICosmeticData* item = nullptr;
    Engine::GameObject* preview = nullptr;
    // Three cases: no gate offers the current reward once its progress is full; a gate with a
    // built model offers the gate's own item with that model, whatever the progress; a gate
    // without a model offers nothing.
    ICostumePreviewTrigger* trigger = CurrentCostumePreviewTrigger();
    if (!trigger) {
        item = cosmetics->CurrentEndRewardedCosmeticData();
        if (!item || !ProgressComplete(cosmetics->CurrentPercent())) return nullptr;
    } else if (trigger->CurrentCostumeObject()) {
        item = trigger->CosmeticData();
        preview = trigger->CurrentCostumeObject();
        if (!item) return nullptr;
    } else {
        return nullptr;
    }

    auto offer = std::make_shared<CosmeticOfferRequest>();
    offer->item = item;
    offer->previewObject = preview;
    // The claim keeps a plain pointer, so the item must stay alive until the popup is done with
    // it.
    offer->OnClaimedAction.push_back([item] { ClaimCosmetic(*item); });
    IPopup* popup = popups->OpenOfferPopupCentered(offer);
    if (popup) popup->ChangeDescription(item->StoreDescription());
    return popup;
}

void Level::ShowEndGameUpgradePopup() {
    const bool bonusTypeSwitch =
        PublisherExtension::GetRemoteBool(RemoteKeys::BonusTypeSwitch, DefaultValueKeys::BonusTypeSwitch);
    // With the switch on, the upgrade choice is skipped. With it off, an opened choice delays the
    // progress screen until it closes, and one that does not open falls through to it directly.
    if (!bonusTypeSwitch) {
        if (auto* popups = FindService<IPopupManager>()) {
            if (IPopup* choice = popups->OpenOfferChoice(false)) {
                Engine::Ref<Level> self(this);
                choice->AddOnClosed([self] {
                    if (Level* level = self.Get()) level->ShowProgressUI();
                });
                return;
            }
        }
    }
    ShowProgressUI();
}

void Level::ShowProgressUI() {
    UpgradeValues::ChangeCurrentExtraStartLevelValue(0);
    if (auto* ui = FindService<VantorCore::BaseUIManager>())
        ui->ShowWinCase();
    else
        FireLevelWinCase();
    OnWinAction.Invoke();
}

// ---- adverts handshake ----

void Level::CheckAds() {
    IAdsManager* ads = FindService<IAdsManager>();
    // No advert gateway counts as ready, so the special offer is opened at once. Otherwise it
    // stays closed until the announcement arrives.
    if (!ads || ads->IsAdsInit()) {
        PlayIfAdsInit();
        return;
    }
    CloseIfAdsNotInit();
    adsInitConnection.Disconnect();
    adsInitConnection = ads->OnAdsInitAction().Connect([this] { RegisterAdsInit(); });
}

void Level::PlayIfAdsInit() {
    if (auto* popups = FindService<IPopupManager>()) popups->OpenOneTimeSpecialOffer();
}

void Level::CloseIfAdsNotInit() {
    if (auto* popups = FindService<IPopupManager>()) popups->CloseOneTimeSpecialOffer();
}

void Level::RegisterAdsInit() {
    // An announcement that comes after the run has begun opens nothing, but still uses up the
    // connection.
    if (!isGameStarted) PlayIfAdsInit();
    adsInitConnection.Disconnect();
}

// ---- random-phase raise ----

Level::DistanceScaleSettings Level::ReadDistanceScaleSettings(const std::map<int32_t, float>& values,
                                                              int32_t randomLevelListCount) {
    DistanceScaleSettings s;
    // The step length starts as the size of the random list and gives way to index 2 when that is
    // present; other missing indexes keep the struct's defaults.
    s.stepLength = randomLevelListCount;
    auto get = [&](int32_t i) -> const float* {
        auto it = values.find(i);
        return it == values.end() ? nullptr : &it->second;
    };
    // Integer parts truncate toward zero, as the list's whole numbers are meant.
    auto integer = [](float v) -> int32_t {
        // Converting NaN to an integer is undefined, so it becomes 0. The clamp keeps the value
        // inside 64 bits yet still beyond 32, so 5e9 becomes 3e9 and then saturates, while -2.7
        // becomes -2.
        if (std::isnan(v)) return 0;
        return Engine::SatFromInt64(
            static_cast<int64_t>(std::clamp(static_cast<double>(std::trunc(v)), -3e9, 3e9)));
    };
    if (const float* v = get(0)) s.useCycleSteps = GeneralHelperRemote::ConvertToBool(*v);
    if (const float* v = get(1)) s.passedCap = integer(*v);
    if (const float* v = get(2)) s.stepLength = integer(*v);
    if (const float* v = get(3)) s.divisionCap = integer(*v);
    if (const float* v = get(4)) s.enemyFactor = *v;
    if (const float* v = get(5)) s.collectableFactor = *v;
    return s;
}

int32_t Level::DistanceScaleStep(const DistanceScaleSettings& s, int32_t passedRandomLevelCount,
                                 int32_t randomDivisionValue) {
    if (s.useCycleSteps) {
        // With a cap of 20 and a step length of 10, 25 passed levels count as 20, giving 2 whole
        // steps and a result of 3. A zero step length skips the division and gives 1.
        const int32_t p = std::min(passedRandomLevelCount, s.passedCap);
        const int32_t steps = s.stepLength == 0 ? 0 : p / s.stepLength;
        return Engine::SatAdd(steps, 1);
    }
    return std::min(s.divisionCap, randomDivisionValue);
}

void Level::AdjustDistanceBasedRandomScale() {
    if (!UseDistanceBasedRandomScale()) return;
    IGameFlow* gm = FindGameManager();
    if (!gm) return;
    int32_t divisionValue = 0, levelNumber = 0, passed = 0;
    if (!gm->CheckRandomLevelDivisionValueAndNumber(divisionValue, levelNumber, passed, true)) return;
    int32_t orderedCount = 0, randomCount = 0;
    gm->GetLevelListCounts(orderedCount, randomCount);

    const auto values =
        GeneralHelperRemote::SetRemoteVariables(RemoteKeys::DistanceBasedRandomScaleVariables, 6);
    const DistanceScaleSettings settings = ReadDistanceScaleSettings(values, randomCount);
    const int32_t f = DistanceScaleStep(settings, passed, divisionValue);

    const int32_t g = Engine::RoundToInt(settings.collectableFactor * static_cast<float>(f));
    int32_t mainCount = 0;
    for (const auto& ref : mainRoadCollectables)
        if (ref) ++mainCount;
    // maxPlayerLevel takes in the main road only: a raise of 4 over 10 remaining pickups adds 40.
    // Side-road pickups are raised below but not counted.
    maxPlayerLevel += static_cast<float>(g) * static_cast<float>(mainCount);
    for (const auto* list : {&mainRoadCollectables, &sideRoadCollectables}) {
        for (const auto& ref : *list) {
            if (CollectableController* c = ref.Get()) {
                c->EnsureScaled();  // the authored value is scaled first, the raise goes on top
                c->IncreaseAmount(g);
            }
        }
    }

    const int32_t h = Engine::RoundToInt(settings.enemyFactor * static_cast<float>(f));
    for (const auto& enemyRef : enemies) {
        EnemyBase* enemy = enemyRef.Get();
        if (!enemy) continue;
        // The level's Start may run before the enemy's, so the scaling is forced here; the enemy's
        // own Start then finds it done.
        enemy->EnsureScaled();
        int32_t raise = 0;
        // An enemy gains h for each main-road pickup at or before it. With h at 2, pickups at 0.1,
        // 0.3 and 0.6 and the enemy at 0.3, its raise is 4, and maxPlayerLevel grows by 4 as well.
        // The break relies on the order set in Awake.
        for (const auto& ref : mainRoadCollectables) {
            CollectableController* c = ref.Get();
            if (!c) continue;
            if (c->Percent() > enemy->Percent()) break;
            raise = Engine::SatAdd(raise, h);
            maxPlayerLevel += static_cast<float>(h);
        }
        enemy->IncreaseNumberLevel(raise);
    }
}

// ---- generic offer ----

float Level::Draw() {
    // DrawUnit, when set, replaces the engine's generator; callers treat the result as a value
    // from 0 to 1.
    return DrawUnit ? DrawUnit() : Engine::Random::Value();
}

Level::GenericOfferChoice Level::ChooseGenericOffer(float r, bool onlyStart,
                                                    const std::map<int32_t, float>& weights) {
    // The weights are rising thresholds on a 0 to 100 scale, not separate shares: with the
    // fallbacks a draw of 50 passes 20 and 40 and lands on the income upgrade.
    const float w0 = WeightAt(weights, 0, 20.0f);
    const float w1 = WeightAt(weights, 1, 40.0f);
    const float w2 = WeightAt(weights, 2, 60.0f);
    const float w3 = WeightAt(weights, 3, 80.0f);
    const float w4 = WeightAt(weights, 4, 100.0f);
    // Without onlyStart a draw of 10 fails here and falls to the next threshold, so the level
    // upgrade takes over that range.
    if (r <= w0 && onlyStart) return GenericOfferChoice::StartWithScore;
    if (r <= w1) return GenericOfferChoice::StartUpgradeLevel;
    if (r <= w2) return GenericOfferChoice::StartUpgradeIncome;
    if (r <= w3) return GenericOfferChoice::EndUpgradeShield;
    if (r <= w4) return GenericOfferChoice::EndUpgradePower;
    // Reached when the last threshold lies below the draw, for example 90 against 95.
    return GenericOfferChoice::None;
}

void Level::OfferGenericRandom(bool onlyStart) {
    if (!EnableGenericOffer()) return;
    IGameFlow* gm = FindGameManager();
    const ActiveSaveData* save = gm ? gm->ActiveSaveData() : nullptr;
    const int32_t playing = Engine::SatAdd(save ? save->levelNumber : 0, 1);
    if (playing < GenericOfferShowLevelNumber()) return;
    // Stops a second offer on the same level number: with 7 stored, playing level 7 again ends
    // here.
    if (EnableGenericOfferLastLevelCheck() && save && save->lastGenericOfferShownLevelNumber >= playing)
        return;
    const float r = Draw();
    if (GenericOfferShowPercent() >= r * 100.0f) DecideGenericOfferToShow(onlyStart);
}

void Level::DecideGenericOfferToShow(bool onlyStart) {
    // A fresh draw, because the one that passed the percentage test is biased: at 25 percent it
    // could never exceed 25 and would reach only the lower thresholds.
    const float r = Draw() * 100.0f;
    IGenericOfferController* offers = FindService<IGenericOfferController>();
    const auto weights = GeneralHelperRemote::SetRemoteVariables(RemoteKeys::GenericOfferWeightSettings, 5);
    if (offers) {
        switch (ChooseGenericOffer(r, onlyStart, weights)) {
            case GenericOfferChoice::StartWithScore:
                offers->OfferStartWithScore(100);
                break;
            case GenericOfferChoice::StartUpgradeLevel:
                offers->OfferStartUpgradeLevelValue(5);
                break;
            case GenericOfferChoice::StartUpgradeIncome:
                offers->OfferStartUpgradeIncomeValue(5);
                break;
            case GenericOfferChoice::EndUpgradeShield:
                offers->OfferEndUpgradeShieldValue(5);
                break;
            case GenericOfferChoice::EndUpgradePower:
                offers->OfferEndUpgradePowerValue(5);
                break;
            case GenericOfferChoice::None:
                break;
        }
    }
    if (EnableGenericOfferLastLevelCheck()) {
        IGameFlow* gm = FindGameManager();
        ActiveSaveData* save = gm ? gm->ActiveSaveData() : nullptr;
        if (save) {
            // Stored as the level being played, the same count OfferGenericRandom compares
            // against, and saved even when the choice was None.
            save->lastGenericOfferShownLevelNumber = Engine::SatAdd(save->levelNumber, 1);
            gm->SaveActiveData();
        }
    }
}

}  // namespace Game
