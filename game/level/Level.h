#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/spline/SplineComputer.h"
#include "game/core/GameState.h"
#include "game/core/LevelMono.h"
#include "game/player/ILevelPlayerRange.h"
#include "game/presentation/ILevelProgress.h"

namespace Game {

class CollectableController;
class EnemyBase;
class IGameFlow;
class ICostumePreviewTrigger;
class IPopup;

// The root of one level template. It prepares the run (state, remote look, start upgrades, the
// random-phase raise of its numbers, a generic offer, the special offer once adverts are ready),
// starts it on the first touch, and at the end of the bonus section saves the win and leads through
// the reward offer and the end-upgrade choice to the win screen.
class Level : public VantorCore::LevelMono, public ILevelPlayerRange, public ILevelProgress {
public:
    // Which generic offer a draw picks (see ChooseGenericOffer).
    enum class GenericOfferChoice {
        None,
        StartWithScore,
        StartUpgradeLevel,
        StartUpgradeIncome,
        EndUpgradeShield,
        EndUpgradePower
    };
    // The numbers of the distance-based raise read from the remote list.
    struct DistanceScaleSettings {
        bool useCycleSteps = true;
        int32_t passedCap = 100;
        int32_t stepLength = 0;
        int32_t divisionCap = 5;
        float enemyFactor = 1.0f;
        float collectableFactor = 1.0f;
    };

    void PrepareStart();
    void CheckRemote();
    void OnGameStateChanged(VantorCore::GameState state);
    void StartLevel();
    void EndLevel();
    void AdjustDistanceBasedRandomScale();
    void OfferGenericRandom(bool onlyStart);
    void DecideGenericOfferToShow(bool onlyStart);
    // The popup the reward offer opened, or null.
    IPopup* CheckCostumePreview();
    void ShowEndGameUpgradePopup();
    void ShowProgressUI();

    void CheckAds();
    void PlayIfAdsInit();
    void CloseIfAdsNotInit();
    void RegisterAdsInit();

    // Pure parts of the rules, kept apart so they can be checked number by number.
    static DistanceScaleSettings ReadDistanceScaleSettings(const std::map<int32_t, float>& values,
                                                           int32_t randomLevelListCount);
    static int32_t DistanceScaleStep(const DistanceScaleSettings& settings, int32_t passedRandomLevelCount,
                                     int32_t randomDivisionValue);
    // r in [0, 100]; weights as read from the remote list (absent positions use 20, 40, 60, 80, 100).
    static GenericOfferChoice ChooseGenericOffer(float r, bool onlyStart,
                                                 const std::map<int32_t, float>& weights);

    // Remote tunables.
    static bool UseDistanceBasedRandomScale();
    static bool UseFogColorChange();
    static bool EnableFog();
    static bool EnableGenericOffer();
    static int32_t GenericOfferShowLevelNumber();
    static bool EnableGenericOfferLastLevelCheck();
    static float GenericOfferShowPercent();

    float MinPlayerLevel() const override { return minPlayerLevel; }
    float MaxPlayerLevel() const override { return maxPlayerLevel; }
    bool IsGameStarted() const { return isGameStarted; }
    float Progress01() const override;
    float CollectedShare01() const override;
    // A pickup of this level was taken (the pickup tells its level as it goes).
    void NoteCollected() { ++collectedCount; }
    int32_t CollectableCount() const { return collectableCount; }
    int32_t CollectedCount() const { return collectedCount; }
    bool IsLevelEnd() const { return isLevelEnd; }

    ICostumePreviewTrigger* CurrentCostumePreviewTrigger() const;
    // The gate passes its component (which implements ICostumePreviewTrigger), or null.
    void SetCurrentCostumePreviewTrigger(Engine::Component* trigger) {
        currentCostumePreviewTrigger = trigger;
    }

    const std::vector<Engine::Ref<CollectableController>>& MainRoadCollectables() const {
        return mainRoadCollectables;
    }
    const std::vector<Engine::Ref<CollectableController>>& SideRoadCollectables() const {
        return sideRoadCollectables;
    }
    const std::vector<Engine::Ref<EnemyBase>>& Enemies() const { return enemies; }

    // Adds the remote-interface component of the remote visuals to a starting level, once that
    // feature is in the build.
    static inline std::function<void(Engine::GameObject&)> AddRemoteUserInterface;
    // The draw in [0, 1] the generic offer uses; the engine's seeded random source unless replaced.
    static inline std::function<float()> DrawUnit;

    Engine::Event<> OnWinAction;
    Engine::Event<> OnLoseAction;
    Engine::Event<> OnLevelStartedAction;

    // Authored values (the level builder fills them).
    float minPlayerLevel = 1.0f;
    float maxPlayerLevel = 100.0f;
    Engine::Ref<Engine::MeshRenderer> roadRenderer;
    std::vector<Engine::Ref<Engine::MeshRenderer>> sideRoadMeshList;
    Engine::MaterialPtr skyboxMaterial;  // a Skybox material; null keeps the sky already shown
    Engine::Color fogColor = Engine::Colors::Gray;
    // Linear fog from the camera, in metres: clear up to the ball and a good way past it, gone into
    // the fog colour well before the far end of a long straight (and the ground's edge).
    static constexpr float DefaultFogStartDistance = 45.0f;
    static constexpr float DefaultFogEndDistance = 160.0f;
    float fogStartDistance = DefaultFogStartDistance;
    float fogEndDistance = DefaultFogEndDistance;
    // The run's progress is the ball's place along this road up to progressEndDistance metres (the
    // bonus section's start; the road's length when unset). Side roads run beside it, so the ball's
    // nearest point on it stays a fair measure there too.
    Engine::Ref<Engine::SplineComputer> progressRoad;
    Engine::Ref<Engine::Transform> progressRunner;
    double progressEndDistance = 0.0;
    Engine::MaterialPtr roadMaterial, sideMaterial, sideRoadMaterial, sideRoadSideMaterial,
        sideRoadSecondSideMaterial;

protected:
    void Awake() override;
    void Start() override;
    // Samples the run's progress every frame of the run, so the furthest point counts even when
    // nothing shows the strip.
    void Update() override;
    void OnDisable() override;

private:
    static float Draw();
    void SetFog(bool enabled) const;
    IGameFlow* FindGameManager() const;
    int32_t SavedLevelNumber() const;

    bool isGameStarted = false;
    bool isLevelEnd = false;
    int32_t collectableCount = 0;
    int32_t collectedCount = 0;
    // The furthest the ball got this run: a projection wobbling back on a bend must not shrink it.
    mutable float progressHighWater = 0.0f;
    // The last measure taken, with what it was taken from: the level and the progress strip both
    // ask each frame, and the ball has not moved in between.
    struct ProgressSample {
        const Engine::SplineComputer* road = nullptr;
        const Engine::Transform* runner = nullptr;
        uint64_t revision = 0;
        double end = 0.0;
        Engine::Vec3 position{0.0f};
        float share = 0.0f;
        bool valid = false;
    };
    mutable ProgressSample lastProgress;
    Engine::Ref<Engine::Component> currentCostumePreviewTrigger;
    std::vector<Engine::Ref<CollectableController>> mainRoadCollectables;
    std::vector<Engine::Ref<CollectableController>> sideRoadCollectables;
    std::vector<Engine::Ref<EnemyBase>> enemies;
    // Kept apart from the per-enable subscriptions: it removes itself once adverts are ready.
    Engine::ScopedConnection adsInitConnection;
};

}  // namespace Game
