#include "game/core/bindings/GameManagerEventBinders.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/math/Saturating.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "game/ads/StoreReview.h"
#include "game/analytics/PublisherEvents.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPreferencesData.h"
#include "game/core/Singleton.h"
#include "game/core/bindings/SeamReport.h"
#include "game/core/bindings/StartupMigration.h"
#include "game/economy/StartUpgradeManager.h"
#include "game/level/Level.h"
#include "game/popups/PopupManager.h"
#include "game/player/ILevelPlayerRange.h"

namespace Game {

namespace {

GameManager* AsGameManager(Engine::Component& state) {
    return dynamic_cast<GameManager*>(&state);
}

struct LevelScope {
    std::vector<std::type_index> types;
    std::vector<std::function<void()>> lookups;
};
LevelScope& Scope() {
    static LevelScope scope;
    return scope;
}

int32_t Count(const std::vector<std::string>& list) {
    return static_cast<int32_t>(list.size());
}

// The haptic button reads as off in grey and as on in white.
void TintHapticButton(UIManager* ui, bool hapticsOff) {
    if (auto* image = ui ? ui->HapticButtonImage() : nullptr)
        image->color = hapticsOff ? Engine::Colors::Gray : Engine::Colors::White;
}

// The registry's, or else the one waiting hidden in the interface's settings holder: the panel is
// shown only when the gear opens it, and the registry's search sees active components only.
Game::SettingsManager* FindSettingsPanel(const GameManager& gm) {
    if (Game::SettingsManager* found = VantorCore::Singleton::Get<Game::SettingsManager>()) return found;
    UIManager* ui = gm.UIManager();
    Engine::GameObject* holder = ui ? ui->settings.Get() : nullptr;
    return holder ? holder->GetComponentInChildren<Game::SettingsManager>(true) : nullptr;
}

void WireSettingsPanel(GameManager& gm) {
    Game::SettingsManager* settings = FindSettingsPanel(gm);
    gm.SetSettingsManager(settings);
    if (!settings) return;
    Game::AudioManager* audio = gm.AudioManager();
    Game::HapticManager* haptic = gm.HapticManager();
    PlayerPreferencesData prefs;
    settings->SetButtonStatusOnInitialize(prefs, audio, haptic);
    BindSettingsPanel(*settings, audio, haptic, Engine::PreferenceStore::Instance());
    GameManager* owner = &gm;
    settings->OnExitButtonClicked.Connect([owner](Engine::Component&) {
        if (Game::InputManager* input = owner->InputManager()) input->SetDisableInput(false);
    });
    // The shell shows the panel through its own holder; closing hides that holder, not the panel.
    settings->CloseUI();
}

}  // namespace

// Audio: its clip notifications have no reaction in the game; the binder stays for its place in
// the order, and the audio manager's level-load hook is wired by the start-up sequence.
void AudioManagerEventBinding::Bind(Engine::Component& state) {
    (void)AsGameManager(state);
}

void GameManagerEventBinding::Bind(Engine::Component& state) {
    GameManager* gm = AsGameManager(state);
    if (!gm) return;
    gm->OnInitializeEnd.Connect([gm](Engine::Component&) { RunStartup(*gm); });
}

void GameManagerEventBinding::RunStartup(GameManager& gm) {
    ActiveSaveData* save = gm.ActiveSaveData();
    LevelManager* levels = gm.LevelManager();
    if (!save || !levels) return;

    // 1. A new build: repair and import, then save with the new version.
    const StartupMigration::Lists lists{Count(levels->LevelList()), Count(levels->RandomLevelList())};
    if (StartupMigration::Run(*save, lists, Engine::PreferenceStore::Instance(),
                              Engine::Application::Version())) {
        if (const auto& saveManager = gm.InGameSaveManager()) saveManager->Save(*save);
    }

    // 2. The money balance.
    if (ScoreManager* score = gm.ScoreManager()) {
        score->SetScore(save->score);
        if (UIManager* ui = gm.UIManager()) ui->SetGameScoreText(score->GameScore());
    }

    // The end upgrades' buttons are built once, before the first level comes up, so the shield and
    // power bought earlier count from the first run on.
    if (Engine::World* world = Engine::World::TryCurrent())
        if (Game::EndUpgradeChoice* end = world->Find<Game::EndUpgradeChoice>(true)) end->PostValues();

    // 3. The level state and the first level of this start.
    levels->SetIsRandom(save->isRandom);
    levels->SetPreviousLevelList(save->previousLevelIndexList);
    levels->SetCurrentLevelIndex(save->levelIndex);
    levels->LoadLevel(levels->PlaySpecificLevel() ? levels->LevelToPlay() : save->levelIndex);

    // 4. The settings panel and its switches, from the preference store.
    WireSettingsPanel(gm);

    // 5. Without a settings panel the haptic switch lives on the in-game haptic button.
    if (Game::HapticManager* haptic = gm.HapticManager(); haptic && gm.UIManager() && !gm.SettingsManager()) {
        haptic->SetButtonStatusOnInitialize(*save);
        TintHapticButton(gm.UIManager(), haptic->IsDisable);
    }

    // 6. Cosmetics, then the store, with the game manager's shared resources.
    if (ICosmeticManager* cosmetics = gm.CosmeticManager()) cosmetics->Initialize(gm, gm.ResourceContainer());
    if (IStoreUIManager* store = gm.StoreUIManager())
        store->Initialize(gm, gm.ResourceContainer(), gm.CameraManager(), gm.CosmeticManager());

    // 7. The end-upgrade choice, opened and closed at once: its buttons are built with the save's
    // levels before the first run.
    if (Game::PopupManager* popups = Game::PopupManager::Instance())
        if (Game::OfferChoicePopup* choice = popups->OpenOfferChoice(false)) choice->OnPopupClosed();

    // 8. From the second level load on, the audio manager hears of each new level.
    if (Game::AudioManager* audio = gm.AudioManager()) {
        Engine::Ref<Game::AudioManager> weak(audio);
        levels->OnAfterLevelLoad.Connect(
            [weak](Engine::Component& sender, const VantorCore::AfterLevelLoadEventArgs& args) {
                if (Game::AudioManager* a = weak.Get()) a->FireOnAfterLevelLoad(sender, args);
            });
    }

    // 9. What the build leaves out is said once, now that the first level stands.
    ReportMissingSeams();
}

void InputManagerEventBinding::Bind(Engine::Component& state) {
    (void)AsGameManager(state);
}

void LevelManagerEventBinding::AddLevelScopedType(std::type_index type) {
    for (const auto& t : Scope().types)
        if (t == type) return;
    Scope().types.push_back(type);
}
void LevelManagerEventBinding::AddAfterLoadLookup(std::function<void()> lookup) {
    Scope().lookups.push_back(std::move(lookup));
}
const std::vector<std::type_index>& LevelManagerEventBinding::LevelScopedTypes() {
    return Scope().types;
}
void LevelManagerEventBinding::ClearLevelScope() {
    Scope() = LevelScope{};
}

void LevelManagerEventBinding::Bind(Engine::Component& state) {
    GameManager* gm = AsGameManager(state);
    if (!gm || !gm->LevelManager()) return;
    gm->LevelManager()->OnBeforeLevelLoad.Connect([gm](Engine::Component&) {
        for (const auto& type : Scope().types) VantorCore::Singleton::Remove(type);
        ActiveSaveData* save = gm->ActiveSaveData();
        LevelManager* levels = gm->LevelManager();
        if (!save || !levels) return;
        // A fresh save has no records yet: its first purchase writes them.
        if (Game::UpgradeManager* upgrades = gm->UpgradeManager()) {
            if (!save->allUpgradeSaveDataList.empty()) upgrades->FireOnLoadUpgrades();
            upgrades->FireOnActivateUpgrades();
        }
        if (ScoreManager* score = gm->ScoreManager()) {
            score->SetScore(save->score);
            score->ResetLevelScore();
            if (UIManager* ui = gm->UIManager()) ui->SetGameScoreText(score->GameScore());
        }
        levels->SetCurrentLevelIndex(save->levelIndex);
        // A level picked to play on its own is named by its place, not by the saved progress.
        if (UIManager* ui = gm->UIManager())
            ui->SetLevelText(std::to_string(levels->PlaySpecificLevel()
                                                ? Engine::SatAdd(levels->LevelToPlay(), 1)
                                                : Engine::SatAdd(save->levelNumber, 1)));
        save->SetPreviousLevelList(levels->PreviousLevelList());
    });
    gm->LevelManager()->OnAfterLevelLoad.Connect(
        [gm](Engine::Component&, const VantorCore::AfterLevelLoadEventArgs&) {
            if (UIManager* ui = gm->UIManager()) ui->ShowInGameUI();
            for (const auto& lookup : Scope().lookups) lookup();
        });
}

void ScoreManagerEventBinding::Bind(Engine::Component& state) {
    GameManager* gm = AsGameManager(state);
    if (!gm || !gm->ScoreManager()) return;
    auto show = [gm](ScoreManager& score) {
        if (UIManager* ui = gm->UIManager()) ui->SetGameScoreText(score.GameScore());
    };
    gm->ScoreManager()->OnScoreIncreased.Connect(show);
    gm->ScoreManager()->OnScoreDecreased.Connect(show);
}

void UIManagerEventBinding::Bind(Engine::Component& state) {
    GameManager* gm = AsGameManager(state);
    if (!gm || !gm->UIManager()) return;
    UIManager& ui = *gm->UIManager();
    ui.OnNextButtonClicked.Connect([gm](Engine::Component&) { gm->LoadNextLevel(); });
    ui.OnRestartButtonClicked.Connect([gm](Engine::Component&) { gm->LoadRestartLevel(); });
    ui.OnFailCase.Connect([gm](Engine::Component&) {
        gm->ExecuteFailCaseSaveActions();
        if (const ActiveSaveData* save = gm->ActiveSaveData())
            PublisherEvents::LevelFailed(Engine::SatAdd(save->levelNumber, 1));
    });
    ui.OnAnotherUI.Connect([gm](Engine::Component&) {
        if (Game::InputManager* input = gm->InputManager()) input->SetDisableInput(true);
    });
    ui.OnHapticButtonClicked.Connect([gm](Engine::Component&) {
        Game::HapticManager* haptic = gm->HapticManager();
        if (!haptic || !gm->UIManager()) return;
        haptic->IsDisable = !haptic->IsDisable;
        // Kept in the record, written with the next save.
        if (ActiveSaveData* save = gm->ActiveSaveData()) save->hapticDisabled = haptic->IsDisable;
        TintHapticButton(gm->UIManager(), haptic->IsDisable);
    });
}

void UpgradeManagerEventBinding::Bind(Engine::Component& state) {
    GameManager* gm = AsGameManager(state);
    if (!gm || !gm->UpgradeManager()) return;
    gm->UpgradeManager()->OnLoadUpgrades.Connect([gm](Game::UpgradeManager& upgrades) {
        if (ActiveSaveData* save = gm->ActiveSaveData()) upgrades.LoadAllUpgrades(save->allUpgradeSaveDataList, *save);
    });
}

void RegisterGameManagerEventBinders() {
    // The store review follows every completed level.
    StoreReview::Install();
    // What belongs to one level is looked up anew after every level load.
    LevelManagerEventBinding::AddLevelScopedType(std::type_index(typeid(Level)));
    LevelManagerEventBinding::AddLevelScopedType(std::type_index(typeid(ILevelPlayerRange)));
    LevelManagerEventBinding::AddAfterLoadLookup([] { VantorCore::Singleton::Get<Level>(); });
    VantorCore::Singleton::RegisterImplementations<
        VantorCore::IGameManagerEventBinder, AudioManagerEventBinding, GameManagerEventBinding,
        InputManagerEventBinding, LevelManagerEventBinding, ScoreManagerEventBinding, UIManagerEventBinding,
        UpgradeManagerEventBinding>();
}

}  // namespace Game
