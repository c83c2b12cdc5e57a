#include "game/presentation/UIManager.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameStateHandler.h"
#include "game/core/Singleton.h"
#include "game/economy/ScoreManager.h"
#include "game/presentation/ICosmeticRewardTrack.h"
#include "game/presentation/ILevelProgress.h"
#include "game/presentation/ISpinWheel.h"

namespace Game {

namespace {

void SetButtonShown(const Engine::Ref<Engine::Ui::Button>& button, bool shown) {
    if (Engine::Ui::Button* b = button.Get()) b->GetGameObject().SetActive(shown);
}

}  // namespace

void ShareBar::Show(float share01) const {
    Engine::Ui::RectTransform* rect = fill.Get();
    if (!rect) return;
    const float share = share01 > 0.0f ? std::min(share01, 1.0f) : 0.0f;
    const float height = rect->sizeDelta.y;
    // A rounded fill narrower than it is tall would draw as a blob, so it starts a round end wide.
    rect->sizeDelta.x = std::max(height, fullWidth * share);
    rect->GetGameObject().SetActive(share > 0.0f);
}

const ILevelProgress* UIManager::LevelProgress() {
    // A lookup walks the scene, so it is done once after each change of state (a new level, a new
    // run) and kept; the frames in between only check the kept level is still there.
    if (levelProgressDue) {
        levelProgressDue = false;
        Engine::World* world = Engine::World::TryCurrent();
        ILevelProgress* found = world ? world->Find<ILevelProgress>() : nullptr;
        levelProgressOwner = dynamic_cast<Engine::Component*>(found);
    }
    const Engine::Component* owner = levelProgressOwner.Get();
    if (!owner || owner->GetGameObject().IsDestroying()) return nullptr;
    return dynamic_cast<const ILevelProgress*>(owner);
}

void UIManager::Update() {
    if (!runProgress.fill) return;
    const VantorCore::GameStateHandler* handler = VantorCore::GameStateHandler::Instance();
    if (handler && handler->CurrentState() != VantorCore::GameState::InGame) return;
    const ILevelProgress* progress = LevelProgress();
    runProgress.Show(progress ? progress->Progress01() : 0.0f);
}

void UIManager::ShowStars(int earned) {
    starsShown = earned;
    for (const auto* row : {&winStars, &rewardStars})
        for (size_t i = 0; i < row->size(); ++i)
            if (Engine::Ui::Image* star = (*row)[i].Get())
                star->color = static_cast<int>(i) < earned ? starEarnedColor : starMissedColor;
}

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
    levelProgressDue = true;
    SetObjectActive(runProgressTrack, state == VantorCore::GameState::InGame);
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
    levelProgressDue = true;
    const ILevelProgress* progress = LevelProgress();
    // Without a level to ask, the win alone is what the player is known to have done.
    ShowStars(LevelFeedback::StarsFor(true, progress ? progress->CollectedShare01() : 0.0f));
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
    levelProgressDue = true;
    const ILevelProgress* progress = LevelProgress();
    const float share = progress ? progress->Progress01() : 0.0f;
    failProgress.Show(share);
    if (Engine::Ui::Label* message = failMessageText.Get()) message->SetText(LevelFeedback::FailMessage(share));
    if (Engine::Ui::Label* percent = failPercentText.Get()) percent->SetText(LevelFeedback::FailPercentText(share));
    isGameStarted = false;
}

}  // namespace Game
