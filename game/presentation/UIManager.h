#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameState.h"
#include "game/presentation/BaseUIManager.h"

namespace Game {

class ISpinWheel;
class ICosmeticRewardTrack;
class ILevelProgress;

// A bar whose fill grows from its left end: the fill element's width follows the share shown.
struct ShareBar {
    Engine::Ref<Engine::Ui::RectTransform> fill;
    float fullWidth = 0.0f;
    // Shows `share01` (clamped to [0, 1]); an empty share hides the fill rather than draw a sliver.
    void Show(float share01) const;
};

// The game's interface manager: follows the game state (the store hides the level's panel, the
// run hides the hint) and opens the win screen with the multiplier meter and the reward progress.
class UIManager : public VantorCore::BaseUIManager {
public:
    void CheckGameState(VantorCore::GameState state);

    void ShowInGameUI() override;
    void ShowWinCase() override;
    void ShowFailCase() override;

    int32_t LevelScore() const { return levelScore; }
    bool IsGameStarted() const { return isGameStarted; }

    // The meter (any component implementing ISpinWheel); absent until the bonus finale brings it.
    Engine::Ref<Engine::Component> spinController;
    // The level-end reward progress panel; restarted (hidden, shown) when it replaces the win panel.
    Engine::Ref<Engine::GameObject> progressRoot;

    // The thin strip under the top bar: how far along the road the ball is during the run.
    ShareBar runProgress;
    Engine::Ref<Engine::GameObject> runProgressTrack;
    // The fail screen: how far the ball got, as a bar, a percent and a message.
    ShareBar failProgress;
    Engine::Ref<Engine::Ui::Label> failMessageText;
    Engine::Ref<Engine::Ui::Label> failPercentText;
    // The win screen's stars, left to right; the earned ones are gold, the others pale.
    std::array<Engine::Ref<Engine::Ui::Image>, 3> winStars;
    // The same stars over the reward progress, when that stands in for the win panel.
    std::array<Engine::Ref<Engine::Ui::Image>, 3> rewardStars;
    Engine::Color starEarnedColor = Engine::Colors::White;
    Engine::Color starMissedColor = Engine::Colors::White;

    // The balance on the win screens: it starts from before the level's earnings and counts up to
    // the total, and on to each new total paid while the screen is up.
    static constexpr float MoneyCountSeconds = 0.8f;
    Engine::Ref<Engine::GameObject> winMoneyRoot;
    Engine::Ref<Engine::Ui::Label> winMoneyText;
    int32_t WinMoneyShown() const { return winMoneyShown; }
    void SetGameScoreText(const std::string& score) override;
    using BaseUIManager::SetGameScoreText;

    ISpinWheel* SpinWheel() const;
    // The stars the last win showed (0 before one).
    int StarsShown() const { return starsShown; }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    void SubscribeToGameState();
    // The cosmetics' reward track, when there is a cosmetic manager in the scene.
    static const ICosmeticRewardTrack* RewardTrack();
    // The level's progress, looked up again only when levelProgressDue says so.
    const ILevelProgress* LevelProgress();
    void ShowStars(int earned);

    void CountWinMoney(int32_t from, int32_t to);
    void WriteWinMoney(int32_t value, bool always = false);

    int starsShown = 0;
    int32_t winMoneyShown = 0;
    Engine::Tween winMoneyTween;
    Engine::Ref<Engine::Component> levelProgressOwner;
    const ILevelProgress* levelProgress = nullptr;  // the owner seen as a level, while it lives
    bool levelProgressDue = true;

    int32_t levelScore = 0;
    bool isGameStarted = false;
};

}  // namespace Game
