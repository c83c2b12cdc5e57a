#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"
#include "game/core/IInitializable.h"
#include "game/core/ILevelEndScreens.h"
#include "game/presentation/Fader.h"

namespace VantorCore {

// The studio's frame of the in-level interface: the in-game panel, the win and fail panels, the
// buttons that move the game on and the fader. It only reports what the player asked for; the
// game manager's bindings decide what happens next.
class BaseUIManager : public Engine::Component, public IInitializable, public ILevelEndScreens {
public:
    using UiEvent = Engine::Event<Engine::Component&>;

    // Runs when the registry first hands the manager out. Needs the fader; wires the buttons.
    void Initialize() override;
    virtual void ShowInGameUI();
    void ShowWinCase() override;
    void ShowFailCase() override;
    virtual void NextLevelButtonAction();
    virtual void SetGameScoreText(const std::string& score);
    virtual void SetLevelScoreText(const std::string& score);
    virtual void LevelStarted();

    void SetGameScoreText(int32_t score) { SetGameScoreText(std::to_string(score)); }
    void SetLevelScoreText(int32_t score) { SetLevelScoreText(std::to_string(score)); }

    void HideInGameUI();
    void SetTutorialStatus(bool status);
    // Reports the completed level to analytics and tells the listeners the level was won.
    void AdjustWinEvent(int levelIndex);
    // Pauses the game and shows the settings panel, which must be in the scene.
    void OpenSettings();
    // True while the settings (pause) panel shows.
    bool SettingsOpen() const;
    // Leaves the settings panel as its own close button does (the game state it paused comes back).
    void CloseSettings();
    // Presses and releases a button as a finger would (it clicks only when it can be clicked).
    static void PressButton(Engine::Ui::Button& button);
    void RestartButtonAction();
    void SwitchHaptic();
    void SetLevelText(const std::string& text);

    VantorCore::Fader* Fader() const { return faderScript.Get(); }
    Engine::Ui::Button* HapticButton() const { return hapticButton.Get(); }
    // The image that shows the haptic switch (tinted white while on, grey while off): the one
    // named by hapticButtonImage, else the haptic button's own; null without a haptic button.
    Engine::Ui::Image* HapticButtonImage() const;
    Engine::GameObject* WinPanel() const { return winPanel.Get(); }
    bool IsInitialized() const { return isInitialized; }

    // True outside a level's play: from the start and after a next or restart click.
    bool IsLevelEnd = true;

    UiEvent OnNextButtonClicked;
    UiEvent OnRestartButtonClicked;
    UiEvent OnWinCase;
    UiEvent OnFailCase;
    UiEvent OnAnotherUI;
    UiEvent OnHapticButtonClicked;
    UiEvent OnLevelStarted;

    // Authored references (the screen prefab fills them).
    std::string prefixLevelText = "Level ";
    Engine::Ref<Engine::Ui::Label> levelNumberText;
    Engine::Ref<Engine::Ui::Label> gameScoreText;
    Engine::Ref<Engine::Ui::Label> levelScoreText;
    Engine::Ref<Engine::GameObject> InGameUI;
    Engine::Ref<Engine::GameObject> winPanel;
    Engine::Ref<Engine::GameObject> gameOverPanel;
    Engine::Ref<Engine::GameObject> tutorialObj;
    Engine::Ref<Engine::GameObject> settings;
    Engine::Ref<Engine::GameObject> fader;
    Engine::Ref<Engine::Ui::Button> nextLevelButton;
    Engine::Ref<Engine::Ui::Button> restartButton;
    Engine::Ref<Engine::Ui::Button> settingsButton;
    // The button that leaves the settings panel (its prefab sets it); without one, closing hides
    // the holder and restores the state the panel paused.
    Engine::Ref<Engine::Ui::Button> settingsCloseButton;
    Engine::Ref<Engine::Ui::Button> hapticButton;
    // Set when the button's own image is only its backdrop, as a disc behind an icon is.
    Engine::Ref<Engine::Ui::Image> hapticButtonImage;

protected:
    void OnDestroy() override;
    static void SetObjectActive(const Engine::Ref<Engine::GameObject>& object, bool active);
    void ShowSettingsButton(bool shown);

private:
    Engine::Ref<VantorCore::Fader> faderScript;
    // The button wiring lives as long as the manager, not just while it is enabled.
    Engine::Subscriptions buttonWiring;
    bool isInitialized = false;
};

}  // namespace VantorCore
