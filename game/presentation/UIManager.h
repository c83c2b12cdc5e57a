#pragma once

#include <cstdint>

#include "engine/core/Ref.h"
#include "game/core/GameState.h"
#include "game/presentation/BaseUIManager.h"

namespace Game {

class ISpinWheel;
class ICosmeticRewardTrack;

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

    ISpinWheel* SpinWheel() const;

protected:
    void OnEnable() override;
    void Start() override;

private:
    void SubscribeToGameState();
    // The cosmetics' reward track, when there is a cosmetic manager in the scene.
    static const ICosmeticRewardTrack* RewardTrack();

    int32_t levelScore = 0;
    bool isGameStarted = false;
};

}  // namespace Game
