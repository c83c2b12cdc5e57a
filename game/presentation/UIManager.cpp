#include "game/presentation/UIManager.h"

#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameStateHandler.h"
#include "game/core/Singleton.h"
#include "game/economy/ScoreManager.h"
#include "game/presentation/ICosmeticRewardTrack.h"
#include "game/presentation/ISpinWheel.h"

namespace Game {

namespace {

void SetButtonShown(const Engine::Ref<Engine::Ui::Button>& button, bool shown) {
    if (Engine::Ui::Button* b = button.Get()) b->GetGameObject().SetActive(shown);
}

}  // namespace

ISpinWheel* UIManager::SpinWheel() const {
    return dynamic_cast<ISpinWheel*>(spinController.Get());
}

const ICosmeticRewardTrack* UIManager::RewardTrack() {
    Engine::World* world = Engine::World::TryCurrent();
    return world ? world->Find<ICosmeticRewardTrack>() : nullptr;
}

void UIManager::Start() {
    SubscribeToGameState();
}

void UIManager::OnEnable() {
    // Subscriptions end when the manager is disabled; coming back, it listens again.
    if (HasStarted()) SubscribeToGameState();
}

void UIManager::SubscribeToGameState() {
    if (VantorCore::GameStateHandler* handler = VantorCore::GameStateHandler::Instance())
        subscriptions += handler->OnGameStateChanged.Connect([this](VantorCore::GameState s) { CheckGameState(s); });
}

void UIManager::CheckGameState(VantorCore::GameState state) {
    switch (state) {
        case VantorCore::GameState::Store:
            SetObjectActive(InGameUI, false);
            SetButtonShown(settingsButton, false);
            break;
        case VantorCore::GameState::InGame:
            SetObjectActive(tutorialObj, false);
            SetObjectActive(InGameUI, true);
            SetButtonShown(settingsButton, true);
            break;
        default:
            SetObjectActive(InGameUI, true);
            SetButtonShown(settingsButton, true);
            if (state == VantorCore::GameState::Finished) {
                if (const ScoreManager* score = VantorCore::Singleton::Get<ScoreManager>()) levelScore = score->LevelScore();
                SetLevelScoreText(levelScore);
            }
            break;
    }
}

void UIManager::ShowInGameUI() {
    BaseUIManager::ShowInGameUI();
    SetObjectActive(progressRoot, false);
    if (ISpinWheel* spin = SpinWheel()) spin->SetActive(false);
}

void UIManager::ShowWinCase() {
    BaseUIManager::ShowWinCase();
    if (ISpinWheel* spin = SpinWheel()) {
        spin->SetActive(true);
        spin->Build(levelScore);
    }
    const ICosmeticRewardTrack* track = RewardTrack();
    if (track && !track->CheckOverMaxLevel() && progressRoot) {
        // Off and on again, so the progress panel replays its fill from the start.
        SetObjectActive(progressRoot, false);
        SetObjectActive(progressRoot, true);
        SetObjectActive(winPanel, false);
    }
    isGameStarted = false;
}

void UIManager::ShowFailCase() {
    BaseUIManager::ShowFailCase();
    isGameStarted = false;
}

}  // namespace Game
