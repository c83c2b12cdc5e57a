#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/math/Math.h"
#include "engine/time/Routine.h"
#include "engine/ui/Image.h"
#include "game/economy/IProgressTimerPulse.h"

namespace Engine {
class Transform;
namespace Ui {
class Button;
class Label;
class Toggle;
}  // namespace Ui
}  // namespace Engine

namespace Game {

class ProgressManager;

// A source of progress for the panel.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual float GetMaxProgressValue() const = 0;
    virtual float GetProgressValue() const = 0;
    virtual void OnProgressIncreased() = 0;
    virtual void OnProgressFinished() = 0;
    virtual void IncreaseProgress(ProgressManager& manager) = 0;
    virtual void ResetAll(ProgressManager& manager) = 0;
};

class IPartialProgress {
public:
    virtual ~IPartialProgress() = default;
    virtual int GetProgressPart() const = 0;
    virtual void SetProgressPart(ProgressManager& manager) = 0;
};

// The on/off mark of one part of the bar; scales towards a target when the part changes.
class ProgressToggle : public Engine::Component {
public:
    Engine::Ref<Engine::Ui::Toggle> toggle;
    Engine::Ref<Engine::Ui::Image> toggleCheckImage;

    Engine::Ui::Toggle* Toggle() const { return toggle.Get(); }
    Engine::Ui::Image* ToggleCheckImage() const { return toggleCheckImage.Get(); }
    void ScaleTo(float target, float speed);

protected:
    void Update() override;

private:
    bool scaling = false;
    float from = 1.0f;
    float to = 1.0f;
    float t = 0.0f;
    float speed = 1.0f;
};

// A segmented progress bar: part toggles, a fill easing towards the percentage, motivation texts,
// a timer label that pulses, and a coin payout at the end.
class ProgressManager : public Engine::Component, public IProgressTimerPulse {
public:
    static ProgressManager* Instance();

    Engine::Ref<Engine::Ui::Image> progressImage;
    float fillSpeed = 1.0f;
    Engine::Ref<Engine::Transform> coinSpawnRoot;
    Engine::Ref<Engine::Transform> textSpawnRoot;
    std::vector<std::string> motivationTexts;
    std::string partToggleTemplate;  // prefab name of a ProgressToggle
    int32_t partCount = 1;
    Engine::Ref<Engine::Transform> partToggleSpawnRoot;
    float highlightScaleRate = 1.25f;
    float scaleSpeed = 1.0f;
    Engine::ImagePtr completedPartToggleSprite;
    Engine::ImagePtr currentPartToggleSprite;
    Engine::Ref<Engine::Ui::Label> timerTextField;
    Engine::Ref<Engine::Ui::Label> timerWarningText;
    Engine::Ref<Engine::Transform> timerComboTextStartParent;
    Engine::Curve boingScaleCurve;
    Engine::Ref<Engine::Ui::Button> retryButton;

    // How the panel reaches the shell's effects, wired by whoever builds it: a burst of coins at
    // a world point (count, value per coin), and floating texts.
    std::function<void(Engine::Vec3, int, int)> spawnCoins;
    std::function<void(const std::string&, float, Engine::Transform*)> playFloatingText;
    std::function<void(int, const std::string&, Engine::Transform*, Engine::Transform*)> playComboText;

    Engine::Event<> OnProgressIncreasedAction;
    Engine::Event<> OnProgressFinishedAction;

    float CurrentProgressPercent() const { return currentProgressPercent; }
    float MaxProgressValue() const { return maxProgressValue; }
    float LevelProgressScore() const { return levelProgressScore; }
    bool IsTimerBoing() const { return isTimerBoing; }
    float BoingTimer() const { return boingTimer; }
    int PartToggleCount() const { return static_cast<int>(partToggles.size()); }
    ProgressToggle* PartToggle(int index) const;

    // Clamped to [0, 1]; a maximum of 0 answers 0 rather than dividing by it.
    static float InverseLerp(float a, float b, float value);

    void InitProgressSlider();
    void ResetAll();
    void SetProgressPart(int partIndex, float maxValue);
    void IncreaseProgress(float progress);
    void DecreaseProgress(float progress);
    void OnProgressFinished() { OnProgressFinishedAction.Invoke(); }
    // Pays the progress in coins of 20: the money is added here and the coins only show it.
    int32_t EndProgress();
    void SpawnText(const std::string& overrideText, float duration);
    void SpawnComboText(int value);
    // Half a second more of pulsing; pulses asked for while one runs extend it.
    void PlayBoingTimer() override;
    void EnableRetryButton(bool status);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::Routine BoingRoutine();
    void RestoreTimerScale();

    std::map<int, Engine::Ref<ProgressToggle>> partToggles;
    float currentProgressPercent = 0.0f;
    float maxProgressValue = 0.0f;
    float levelProgressScore = 0.0f;
    float currentProgress = 0.0f;
    float boingTimer = 0.0f;
    bool isTimerBoing = false;
    Engine::Vec3 timerRestScale{1.0f};
};

// Drives a panel from the keyboard, for trying a layout: Q sets the part, W adds progress, E resets.
class TestProgress : public Engine::Component, public IProgress, public IPartialProgress {
public:
    float progressValue = 1.0f;
    float maxProgressValue = 10.0f;
    int progressPart = 1;

    float GetMaxProgressValue() const override { return maxProgressValue; }
    float GetProgressValue() const override { return progressValue; }
    void OnProgressIncreased() override;
    void OnProgressFinished() override;
    void IncreaseProgress(ProgressManager& manager) override { manager.IncreaseProgress(progressValue); }
    void ResetAll(ProgressManager& manager) override { manager.ResetAll(); }
    int GetProgressPart() const override { return progressPart; }
    void SetProgressPart(ProgressManager& manager) override {
        manager.SetProgressPart(progressPart, maxProgressValue);
    }

protected:
    void Update() override;
};

}  // namespace Game
