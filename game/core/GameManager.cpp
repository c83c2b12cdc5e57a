/*
 * Carries the player's progress from one level to the next: it loads the record at start-up,
 * updates it after a win or a fail, and loads the level it points to behind a fade. Initialize
 * runs from within the base Awake and puts the record in place before the binders are called. The
 * win and fail actions change that shared record and then write it, and the loading routine reads
 * levelIndex from it after the fade wait, so the win actions must be done by then. The methods at
 * the end look up remote settings.
 */
#include "game/core/GameManager.h"

#include "engine/core/World.h"
#include "engine/math/Saturating.h"
#include "engine/storage/Log.h"
#include "game/core/IFadeTiming.h"
#include "game/core/StateMachineExtension.h"
#include "game/remote/PublisherExtension.h"
#include "game/remote/RemoteKeys.h"

namespace Game {

namespace {

// Capped before the cast, so a huge list cannot turn into a negative count.
int32_t CountOf(const std::vector<std::string>& list) {
    return static_cast<int32_t>(std::min<std::size_t>(list.size(), INT32_MAX));
}

}  // namespace

void GameManager::Awake() {
    // Nothing cached from a previous scene may survive into this one.
    VantorCore::Singleton::RemoveAll();
    audioManager = VantorCore::Singleton::Get<Game::AudioManager>();
    // The base finds the managers and calls Initialize, so both they and the record are ready when
    // the transitions are built below.
    GameManagerBase::Awake();
    transitions = std::make_shared<GameManagerTransitions>(*this);
    VantorCore::StateMachineExtension::RegisterStates(StateMachine(), *transitions);
    if (IRemoteMaterialChanger* changer = MaterialChanger()) {
        changer->SetSkyboxRemote();
        changer->SetRoadRemote();
        changer->SetRoadSideRemote();
    }
}

void GameManager::Initialize() {
    // The registry may hand this manager out (and so initialise it) from inside its own Initialize.
    if (isInitialized || initializing) return;
    initializing = true;
    std::optional<Game::ActiveSaveData> loaded;
    if (const auto& saveManager = InGameSaveManager()) loaded = saveManager->Load<Game::ActiveSaveData>();
    // When there is no save manager or Load returns nothing, play starts from the default field
    // values, such as levelNumber 0.
    SetActiveSaveData(
        std::make_shared<Game::ActiveSaveData>(loaded ? std::move(*loaded) : Game::ActiveSaveData{}));
    // Must follow SetActiveSaveData, because SaveProgress returns false without a record.
    SaveProgress();
    // Binders receive this manager here, so the record has to be in place already.
    GameManagerBase::Initialize();
    isInitialized = true;
    initializing = false;
    if (Game::UIManager* ui = UIManager()) ui->SetTutorialStatus(true);
}

bool GameManager::SaveProgress() {
    const auto& saveManager = InGameSaveManager();
    if (!saveManager || !ActiveSaveData()) return false;
    return saveManager->Save(*ActiveSaveData());
}

bool GameManager::PlaysSpecificLevel() const {
    const Game::LevelManager* levels = LevelManager();
    return levels && levels->PlaySpecificLevel();
}

void GameManager::ExecuteWinCaseSaveActions() {
    // Playing a fixed level leaves the record untouched, both here and after a fail.
    if (PlaysSpecificLevel()) return;
    CalculateLevelIndexForSave();
    CalculateScoreForSave();
    CalculateUpgradesForSave();
    CalculateLevelNumberForSave();
    // Last, so that one write holds all the changes made above.
    SaveProgress();
}

// The level index and number stay as they were, so the same level comes up again; only score and
// upgrades are carried over.
void GameManager::ExecuteFailCaseSaveActions() {
    if (PlaysSpecificLevel()) return;
    CalculateScoreForSave();
    CalculateUpgradesForSave();
    SaveProgress();
}

void GameManager::CalculateLevelIndexForSave() {
    Game::LevelManager* levels = LevelManager();
    Game::ActiveSaveData* save = ActiveSaveData();
    if (!levels || !save) return;
    // With 10 ordered levels, winning index 9 gives 9 + 1 == 10 and starts the random phase, while
    // winning index 4 just stores 5. The sum is 64-bit so that it cannot overflow.
    if (static_cast<int64_t>(levels->CurrentLevelIndex()) + 1 == CountOf(levels->LevelList()) &&
        !save->isRandom) {
        // The last ordered level was won: from now on levels come from the random list, from its start.
        save->isRandom = true;
        // The random cycle steps forward by one before it is used, so -1 makes its first level
        // index 0.
        levels->SetCurrentLevelIndex(-1);
        levels->SetIsRandom(true);
    }
    if (save->isRandom) {
        // Runs for the win that starts the random phase and for each later one. With 5 random
        // levels, index 3 moves to 4, and 4 wraps round to 0.
        levels->SetRandomLevelIndex();
        save->levelIndex = levels->CurrentLevelIndex();
    } else {
        save->levelIndex = Engine::SatAdd(levels->CurrentLevelIndex(), 1);
    }
}

void GameManager::CalculateScoreForSave() {
    Game::ActiveSaveData* save = ActiveSaveData();
    if (const auto* score = ScoreManager(); score && save) save->score = score->GameScore();
}

void GameManager::CalculateLevelNumberForSave() {
    if (Game::ActiveSaveData* save = ActiveSaveData())
        save->levelNumber = Engine::SatAdd(save->levelNumber, 1);
}

// Starts the fade and returns how long to wait before swapping levels: a fade-in of 0.5 and a wait
// of 0.25 give 0.75. Without a fader the result is 0.
float GameManager::StartFade() {
    Engine::World* world = Engine::World::TryCurrent();
    VantorCore::IFadeTiming* fader = world ? world->Find<VantorCore::IFadeTiming>() : nullptr;
    if (!fader) {
        Engine::Log::Warning("Game Manager: no fader in the scene; the level changes without a fade");
        return 0.0f;
    }
    fader->FadeInOut();
    return fader->FadeInDuration() + fader->WaitDuration();
}

void GameManager::LoadNextLevel() {
    StartRoutine(LoadNextLevelRoutine());
}

void GameManager::LoadRestartLevel() {
    // StartFade is evaluated before the routine is created, so the fade begins within this call;
    // LoadNextLevel lets a frame pass first.
    StartRoutine(WaitAndLoadRoutine(StartFade()));
}

Engine::Routine GameManager::LoadNextLevelRoutine() {
    co_await Engine::NextFrame{};
    co_await WaitAndLoadRoutine(StartFade());
}

Engine::Routine GameManager::WaitAndLoadRoutine(float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    // Fetched after the wait, not before, since a manager may have been destroyed in the meantime.
    Game::LevelManager* levels = LevelManager();
    Game::ActiveSaveData* save = ActiveSaveData();
    if (!levels || !save) co_return;
    levels->LoadLevel(levels->PlaySpecificLevel() ? levels->LevelToPlay() : save->levelIndex);
}

// Tells how far play is into the random phase. With 10 ordered levels, 5 random ones and 16 levels
// won, levelNumber is 17, n is 7 and a is 1. That gives division value 1 and 2 levels passed, or 2
// and 7 when the first round is included.
bool GameManager::CheckRandomLevelDivisionValueAndNumber(int32_t& randomDivisionValue, int32_t& levelNumber,
                                                         int32_t& passedRandomLevelCount,
                                                         bool includeFirstRandomOrder) const {
    randomDivisionValue = 0;
    levelNumber = 0;
    passedRandomLevelCount = 0;
    const Game::ActiveSaveData* save = ActiveSaveData();
    const Game::LevelManager* levels = LevelManager();
    if (!save || !save->isRandom || !levels) return false;
    levelNumber = Engine::SatAdd(save->levelNumber, 1);
    const int32_t n = Engine::SatSub(levelNumber, CountOf(levels->LevelList()));
    const int32_t r = CountOf(levels->RandomLevelList());
    // An empty random list counts as zero rounds, which avoids dividing by zero.
    const int32_t a = r == 0 ? 0 : n / r;  // truncates toward zero
    // Still in the first round, for example n = 2 of 5. The result is false, but levelNumber has
    // already been filled in.
    if (a <= 0 && !includeFirstRandomOrder) return false;
    passedRandomLevelCount = Engine::SatSub(n, includeFirstRandomOrder ? 0 : r);
    randomDivisionValue = Engine::SatAdd(a, includeFirstRandomOrder ? 1 : 0);
    return true;
}

void GameManager::GetLevelListCounts(int32_t& levelListCount, int32_t& randomLevelListCount) const {
    const Game::LevelManager* levels = LevelManager();
    levelListCount = levels ? CountOf(levels->LevelList()) : 0;
    randomLevelListCount = levels ? CountOf(levels->RandomLevelList()) : 0;
}

// This and the settings below are asked for on each call and not stored here; the second argument
// is the game's own value for the setting.
int32_t GameManager::MAXRandomLevel() const {
    return PublisherExtension::GetRemoteInt(RemoteKeys::AutoRandomMultiplierMaxLevel, maxRandomLevel);
}
bool GameManager::IsAutoEconomy() const {
    return PublisherExtension::GetRemoteBool(RemoteKeys::EnableAutoRandomMultiplier, true);
}
bool GameManager::UseAutoMinMax() const {
    return PublisherExtension::GetRemoteBool(RemoteKeys::UseAutoMinMax, true);
}
bool GameManager::UsePercentRandomScale() const {
    return PublisherExtension::GetRemoteBool(RemoteKeys::UsePercentRandomScale, false);
}
bool GameManager::UseFlatAddRandomScale() const {
    return PublisherExtension::GetRemoteBool(RemoteKeys::UseFlatAddRandomScale, false);
}
bool GameManager::EnableAutoLevelExcludes() const {
    return PublisherExtension::GetRemoteBool(RemoteKeys::EnableAutoScaleExcludes, false);
}
float GameManager::AutoMin() const {
    return PublisherExtension::GetRemoteFloat(RemoteKeys::AutoRandomMultiplierMin, 1.0f);
}
float GameManager::AutoMax() const {
    return PublisherExtension::GetRemoteFloat(RemoteKeys::AutoRandomMultiplierMax, 1.0f);
}

}  // namespace Game
