/*
 * Keeps the level's interface in step with the game state and fills in the win and fail screens. A
 * state change switches panels, marks the level lookup as due and, on finishing, stores the
 * level's score. The win screen later uses that score for its money count and for the spin wheel,
 * so the finished state has to arrive before the win screen opens. During a run, the frame update
 * feeds the road progress into the thin bar. Most parts are optional, and a missing one is
 * skipped.
 */
#include "game/presentation/UIManager.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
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

// With a full width of 400 and a height of 20, a share of 0.5 gives 200, while 0.02 would give 8
// and is raised to 20. A share that is not a number fails the first comparison and counts as
// empty.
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
        // Cleared before the search, so a search that finds nothing is not repeated every frame
        // but waits for the next time the flag is set.
        levelProgressDue = false;
        Engine::World* world = Engine::World::TryCurrent();
        ILevelProgress* found = world ? world->Find<ILevelProgress>() : nullptr;
        // The interface pointer cannot tell when its object dies, so the component behind it is
        // held by reference as well. A result that is not a component is dropped.
        Engine::Component* owner = dynamic_cast<Engine::Component*>(found);
        levelProgressOwner = owner;
        levelProgress = owner ? found : nullptr;
    }
    const Engine::Component* owner = levelProgressOwner.Get();
    if (!owner || owner->GetGameObject().IsDestroying()) return nullptr;
    return levelProgress;
}

void UIManager::Update() {
    if (!runProgress.fill) return;
    const VantorCore::GameStateHandler* handler = VantorCore::GameStateHandler::Instance();
    // Outside a run the bar keeps its last width. When there is no state handler at all, it goes
    // on updating.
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

// `always` forces the write even when the figure matches the remembered one, because the label may
// hold other text by then.
void UIManager::WriteWinMoney(int32_t value, bool always) {
    // Written only when the figure changes: the count runs every frame of the win screen.
    if (value == winMoneyShown && !always) return;
    winMoneyShown = value;
    if (Engine::Ui::Label* label = winMoneyText.Get()) label->SetText(std::to_string(value));
}

void UIManager::CountWinMoney(int32_t from, int32_t to) {
    // The running count has to stop first, or its next step would write over the new figure.
    winMoneyTween.Kill();
    WriteWinMoney(from, true);
    if (to <= from) {
        WriteWinMoney(to);  // money spent is not counted down, it is simply what is left
        return;
    }
    // Taken in double because the difference of two 32-bit figures may not fit in 32 bits.
    const double span = static_cast<double>(to) - static_cast<double>(from);
    winMoneyTween = Engine::Tweens::DoFloat(0.0f, 1.0f, MoneyCountSeconds,
                                            [this, from, to, span](float t) {
                                                // From 100 to 350, a value of 0.5 shows 225. The
                                                // last step writes the target itself, so rounding
                                                // cannot leave it short.
                                                const double v = static_cast<double>(from) + std::floor(span * t);
                                                WriteWinMoney(t >= 1.0f ? to : static_cast<int32_t>(v));
                                            })
                        .SetEase(Engine::Ease::OutQuad)
                        .SetLink(this);
}

void UIManager::SetGameScoreText(const std::string& score) {
    BaseUIManager::SetGameScoreText(score);
    const Engine::GameObject* money = winMoneyRoot.Get();
    if (!money || !money->ActiveSelf()) return;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(score.data(), score.data() + score.size(), value);
    // The whole string must be a number in range: "1250" is counted up to, while "1.2K" stops
    // parsing at the point and is shown unchanged.
    if (error != std::errc() || end != score.data() + score.size()) {
        // Not a plain figure: shown as it is.
        winMoneyTween.Kill();
        if (Engine::Ui::Label* label = winMoneyText.Get()) label->SetText(score);
        return;
    }
    // Counting starts from the figure on screen. If 400 arrives while a count from 100 to 350
    // stands at 225, it goes on from 225.
    CountWinMoney(winMoneyShown, value);
}

ISpinWheel* UIManager::SpinWheel() const {
    return dynamic_cast<ISpinWheel*>(spinController.Get());
}

const ICosmeticRewardTrack* UIManager::RewardTrack() {
    Engine::World* world = Engine::World::TryCurrent();
    return world ? world->Find<ICosmeticRewardTrack>() : nullptr;
}

// The first subscription is made here. OnEnable does nothing before the start, so the two do not
// both connect.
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
                // Without a score manager the score stored earlier stays in use.
                if (const ScoreManager* score = VantorCore::Singleton::Get<ScoreManager>()) levelScore = score->LevelScore();
                SetLevelScoreText(levelScore);
            }
            break;
    }
}

void UIManager::ShowInGameUI() {
    BaseUIManager::ShowInGameUI();
    winMoneyTween.Kill();
    SetObjectActive(winMoneyRoot, false);
    SetObjectActive(progressRoot, false);
    if (ISpinWheel* spin = SpinWheel()) spin->SetActive(false);
}

void UIManager::ShowWinCase() {
    BaseUIManager::ShowWinCase();
    // Asks for a fresh lookup, so the stars do not rest on a level found earlier.
    levelProgressDue = true;
    const ILevelProgress* progress = LevelProgress();
    // Without a level to ask, the win alone is what the player is known to have done.
    ShowStars(LevelFeedback::StarsFor(true, progress ? progress->CollectedShare01() : 0.0f));
    if (winMoneyRoot) {
        const ScoreManager* score = VantorCore::Singleton::Get<ScoreManager>();
        const int32_t total = score ? score->GameScore() : 0;
        SetObjectActive(winMoneyRoot, true);
        // With a total of 500 and 120 earned, the count starts at 380. A level score above the
        // total is cut to it, giving a start of 0, and the inner maximum keeps the clamp's upper
        // bound from falling below its lower one.
        CountWinMoney(std::max(0, total - std::clamp(levelScore, 0, std::max(total, 0))), total);
    }
    if (ISpinWheel* spin = SpinWheel()) {
        spin->SetActive(true);
        spin->Build(levelScore);
    }
    const ICosmeticRewardTrack* track = RewardTrack();
    if (track && !track->CheckOverMaxLevel() && progressRoot) {
        // Off and on again, so the progress panel replays its fill from the start.
        SetObjectActive(progressRoot, false);
        SetObjectActive(progressRoot, true);
        // The progress panel takes the win panel's place and has its own row of stars, which
        // ShowStars has already coloured.
        SetObjectActive(winPanel, false);
    }
    isGameStarted = false;
}

void UIManager::ShowFailCase() {
    BaseUIManager::ShowFailCase();
    winMoneyTween.Kill();
    SetObjectActive(winMoneyRoot, false);
    levelProgressDue = true;
    const ILevelProgress* progress = LevelProgress();
    // One share feeds the bar, the message and the percent, so the three agree. With no level
    // found it is 0 and the bar's fill is hidden.
    const float share = progress ? progress->Progress01() : 0.0f;
    failProgress.Show(share);
    if (Engine::Ui::Label* message = failMessageText.Get()) message->SetText(LevelFeedback::FailMessage(share));
    if (Engine::Ui::Label* percent = failPercentText.Get()) percent->SetText(LevelFeedback::FailPercentText(share));
    isGameStarted = false;
}

}  // namespace Game
