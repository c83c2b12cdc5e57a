#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "game/core/ILevelEndScreens.h"

// Stand-ins for the managers that other subsystems provide (interface shell, economy, camera, input,
// audio, haptics, pools, cosmetics, remote visuals). Each carries only what game/core itself calls,
// under the name the real manager uses, so the game manager can be built and tested before they
// land. When a real manager arrives, its type replaces the stand-in in GameManager.h and the
// stand-in is deleted here.
namespace Game::Pending {

class UIManager : public Engine::Component, public VantorCore::ILevelEndScreens {
public:
    void SetTutorialStatus(bool status) { tutorialShown = status; }
    bool TutorialStatus() const { return tutorialShown; }
    void ShowWinCase() override { ++winCaseCount; }
    void ShowFailCase() override { ++failCaseCount; }
    int WinCaseCount() const { return winCaseCount; }
    int FailCaseCount() const { return failCaseCount; }

private:
    bool tutorialShown = false;
    int winCaseCount = 0;
    int failCaseCount = 0;
};

class ScoreManager : public Engine::Component {
public:
    int32_t GameScore() const { return gameScore; }
    void SetScore(int32_t valueToSet) { gameScore = valueToSet; }

private:
    int32_t gameScore = 0;
};

class UpgradeManager : public Engine::Component {};
class CameraManager : public Engine::Component {};
class InputManager : public Engine::Component {};
class HapticManager : public Engine::Component {};
class PoolManager : public Engine::Component {};
class AudioManager : public Engine::Component {};
class SettingsManager : public Engine::Component {};
class CosmeticManager : public Engine::Component {};
class StoreUIManager : public Engine::Component {};
class RemoteMaterialChanger : public Engine::Component {};
struct ResourceContainer {};

}  // namespace Game::Pending
