#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/economy/IUpgradeFeedback.h"

namespace Engine {
class GameObject;
}

namespace Game {

class ProgressManager;
class StartUpgradeButton;

// What an upgrade purchase shows and reports in the running game: the purchase sound and buzz,
// the ball's level-up sparkle, the analytics event, and a floating notice.
class UpgradeFeedback : public Engine::Component, public IUpgradeFeedback {
public:
    void PlayPurchaseEffect() override;
    void PlayLevelUpParticle() override;
    void ReportStartUpgrade(const std::string& eventName, int newLevel, StartTypes type) override;
    void ShowNotice(const std::string& text) override;
    const std::string& LastNotice() const { return lastNotice; }

private:
    std::string lastNotice;
};

// A short squash of an interface button when it is pressed, with the click sound.
class PressPunch : public Engine::Component {
public:
    float depth = 0.08f;
    float duration = 0.16f;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override { clickLink.Disconnect(); }

private:
    Engine::ScopedConnection clickLink;
    float elapsed = -1.0f;
};

// Where an interface element sits in a portrait and in a landscape screen: the upgrade buttons keep
// to the portrait column on a phone held upright and move out to the screen's sides, under the
// thumbs, when it is turned.
class OrientationPlacement : public Engine::Component {
public:
    Engine::Vec2 portraitAnchor{0.5f};
    Engine::Vec2 portraitPosition{0.0f};
    Engine::Vec2 landscapeAnchor{0.5f};
    Engine::Vec2 landscapePosition{0.0f};
    bool IsLandscape() const { return landscape == 1; }

protected:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply();
    int landscape = -1;  // unknown until the first placement
};

// Measures each run from its first touch to its end, for the win screen's timer.
class RunClock : public Engine::Component {
public:
    double LastRunSeconds() const { return runSeconds; }

protected:
    void Start() override;
    void OnDestroy() override { stateLink.Disconnect(); }

private:
    double runStartedAt = -1.0;
    double runSeconds = 0.0;
    Engine::ScopedConnection stateLink;
};

// Fills the win screen's progress panel for the run just won: the level's place among five, the
// bar, and the run's time on the timer label, which pulses as the panel appears.
class RunProgressPresenter : public Engine::Component {
public:
    static constexpr int LevelsPerStage = 5;

    Engine::Ref<ProgressManager> progress;

protected:
    void OnEnable() override;

private:
    void Present();
};

namespace UpgradePanels {

inline constexpr const char* StartUpgradePanel = "UI/StartUpgradePanel";
inline constexpr const char* EndUpgradeChoice = "UI/EndUpgradeChoice";
inline constexpr const char* TimedProgress = "UI/TimedProgress";
inline constexpr const char* ProgressPart = "UI/ProgressPart";

// One start or end upgrade button as the panels draw it, centred at `position` in `parent` (the
// end-upgrade choice popup takes its shield and power buttons from here).
StartUpgradeButton* BuildChoiceButton(Engine::GameObject* parent, StartTypes type, Engine::Vec2 position);

// Registers the four builders; the shell's game canvas takes the panels in once they exist.
void Register();

}  // namespace UpgradePanels

}  // namespace Game
