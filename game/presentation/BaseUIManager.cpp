/*
 * Runs the in-level screens: it swaps the panels for play, win and fail, and turns button clicks
 * into events that carry this manager. Clicks reach it only once Initialize has found the fader
 * and connected the buttons. The panel and text methods skip references that resolve to nothing,
 * so a screen may leave some out. IsLevelEnd follows the run: the next and restart actions raise
 * it and LevelStarted lowers it.
 */
#include "game/presentation/BaseUIManager.h"

#include "engine/math/Saturating.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/analytics/PublisherEvents.h"
#include "game/core/ActiveSaveData.h"
#include "game/core/GameStateHandler.h"
#include "game/core/IGameFlow.h"
#include "game/core/LevelManager.h"
#include "game/core/Singleton.h"
#include "game/presentation/Fader.h"
#include "game/presentation/UiErrors.h"

namespace VantorCore {

// A second call returns at once; without that guard each button would be connected twice and one
// click would act twice. The fader check throws before the first connection, so a failed call
// leaves nothing wired and can be repeated.
void BaseUIManager::Initialize() {
    if (isInitialized) return;
    Engine::GameObject* faderObject = fader.Get();
    VantorCore::Fader* found = faderObject ? faderObject->GetComponent<VantorCore::Fader>() : nullptr;
    if (!found) throw MissingReferenceError("Fader not found! From UIManager!");
    faderScript = found;

    if (Engine::Ui::Button* next = nextLevelButton.Get())
        buttonWiring += next->onClick.Connect([this] { NextLevelButtonAction(); });
    if (Engine::Ui::Button* restart = restartButton.Get())
        buttonWiring += restart->onClick.Connect([this] { RestartButtonAction(); });
    if (Engine::Ui::Button* gear = settingsButton.Get())
        buttonWiring += gear->onClick.Connect([this] { OpenSettings(); });
    if (Engine::Ui::Button* haptic = hapticButton.Get())
        buttonWiring += haptic->onClick.Connect([this] { SwitchHaptic(); });
    isInitialized = true;
}

Engine::Ui::Image* BaseUIManager::HapticButtonImage() const {
    if (Engine::Ui::Image* named = hapticButtonImage.Get()) return named;
    Engine::Ui::Button* button = hapticButton.Get();
    return button ? button->GetComponent<Engine::Ui::Image>() : nullptr;
}

void BaseUIManager::OnDestroy() {
    // The click handlers hold a bare this pointer, so they have to be disconnected before the
    // manager is gone.
    buttonWiring.Clear();
}

void BaseUIManager::SetObjectActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* go = object.Get()) go->SetActive(active);
}

void BaseUIManager::ShowInGameUI() {
    ShowSettingsButton(true);
    SetObjectActive(InGameUI, true);
    SetObjectActive(winPanel, false);
    SetObjectActive(gameOverPanel, false);
    SetObjectActive(tutorialObj, true);
}

void BaseUIManager::HideInGameUI() {
    SetObjectActive(InGameUI, false);
}

void BaseUIManager::SetTutorialStatus(bool status) {
    SetObjectActive(tutorialObj, status);
}

void BaseUIManager::ShowSettingsButton(bool shown) {
    if (Engine::Ui::Button* gear = settingsButton.Get()) gear->GetGameObject().SetActive(shown);
}

// Listeners run before the panels change, so whatever they do to these panels or the settings
// button is overwritten by the lines below.
void BaseUIManager::ShowWinCase() {
    OnWinCase.Invoke(*this);
    // The end screens have their own way on; a gear over them would open a pause with nothing to pause.
    ShowSettingsButton(false);
    SetObjectActive(InGameUI, false);
    SetObjectActive(winPanel, true);
    SetObjectActive(gameOverPanel, false);
}

void BaseUIManager::ShowFailCase() {
    OnFailCase.Invoke(*this);
    ShowSettingsButton(false);
    SetObjectActive(gameOverPanel, true);
    SetObjectActive(winPanel, false);
}

// Switches no panel. ShowWinCase raises the same event, so a caller that uses both methods
// notifies the listeners twice.
void BaseUIManager::AdjustWinEvent(int levelIndex) {
    Game::PublisherEvents::LevelCompleted(levelIndex);
    OnWinCase.Invoke(*this);
}

void BaseUIManager::OpenSettings() {
    // Checked before the state changes, so a missing panel throws without leaving the game paused.
    if (!settings) throw ArgumentError("settings", "Settings doesn't in the ui and inspector");
    if (GameStateHandler* handler = GameStateHandler::Instance()) handler->ChangeGameState(GameState::Paused);
    OnAnotherUI.Invoke(*this);
    SetObjectActive(settings, true);
}

void BaseUIManager::PressButton(Engine::Ui::Button& button) {
    button.PointerDown();
    button.PointerUp(true);
}

bool BaseUIManager::SettingsOpen() const {
    const Engine::GameObject* holder = settings.Get();
    return holder && holder->ActiveInHierarchy();
}

void BaseUIManager::CloseSettings() {
    if (!SettingsOpen()) return;
    // With a close button, the rest is left to that button's own click handlers, and the fallback
    // below does not run.
    if (Engine::Ui::Button* close = settingsCloseButton.Get()) {
        PressButton(*close);
        return;
    }
    // The earlier state comes back only if the game is still paused; a state set by something else
    // in the meantime is kept.
    SetObjectActive(settings, false);
    if (GameStateHandler* handler = GameStateHandler::Instance())
        if (handler->CurrentState() == GameState::Paused) handler->ChangeGameState(handler->PreviousState());
}

void BaseUIManager::NextLevelButtonAction() {
    const Game::LevelManager* levels = Singleton::Get<Game::LevelManager>();
    if (levels && levels->IsRandom()) {
        // Counted in the live record; it reaches the disk with the next save.
        Game::IGameFlow* game = Game::IGameFlow::Find();
        // Saturating, so a count at its maximum stays there instead of wrapping. It is raised
        // before the event below, so listeners already see the new count.
        if (Game::ActiveSaveData* save = game ? game->ActiveSaveData() : nullptr)
            save->playedRandomLevelCount = Engine::SatAdd(save->playedRandomLevelCount, 1);
    }
    IsLevelEnd = true;
    OnNextButtonClicked.Invoke(*this);
}

void BaseUIManager::RestartButtonAction() {
    IsLevelEnd = true;
    OnRestartButtonClicked.Invoke(*this);
}

void BaseUIManager::SwitchHaptic() {
    OnHapticButtonClicked.Invoke(*this);
}

void BaseUIManager::SetLevelText(const std::string& text) {
    // With the default prefix, the text "7" shows as "Level 7".
    if (Engine::Ui::Label* label = levelNumberText.Get()) label->SetText(prefixLevelText + text);
}

void BaseUIManager::SetGameScoreText(const std::string& score) {
    if (Engine::Ui::Label* label = gameScoreText.Get()) label->SetText(score);
}

void BaseUIManager::SetLevelScoreText(const std::string& score) {
    if (Engine::Ui::Label* label = levelScoreText.Get()) label->SetText(score);
}

void BaseUIManager::LevelStarted() {
    // Listeners still read IsLevelEnd as true here, because it drops only after the event. The
    // next and restart actions set theirs before their events.
    OnLevelStarted.Invoke(*this);
    IsLevelEnd = false;
}

}  // namespace VantorCore
