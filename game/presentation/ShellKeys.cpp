/*
 * Translates keys into what a player could do by touch. Update first hands newly pressed keys to
 * Press, then turns held direction keys into a virtual finger through Steer. That finger is a run
 * of Down, Move and Up events queued under one id, with fingerDown and fingerAt carrying its state
 * between frames. Lost focus and application pause go through the same Pause as the escape key.
 */
#include "game/presentation/ShellKeys.h"

#include <cstring>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameStateHandler.h"
#include "game/presentation/BaseUIManager.h"

namespace VantorCore {

namespace {
Engine::InputSystem* Input() {
    Engine::World* world = Engine::World::TryCurrent();
    return world ? world->GetSystem<Engine::InputSystem>() : nullptr;
}

bool Shown(const Engine::Ref<Engine::GameObject>& object) {
    const Engine::GameObject* go = object.Get();
    return go && go->ActiveInHierarchy();
}

bool Pressable(const Engine::Ref<Engine::Ui::Button>& button) {
    const Engine::Ui::Button* b = button.Get();
    return b && b->GetGameObject().ActiveInHierarchy() && b->interactable;
}
}  // namespace

bool ShellKeys::RunInProgress() {
    const GameStateHandler* handler = GameStateHandler::Instance();
    if (!handler) return false;
    const GameState s = handler->CurrentState();
    return s == GameState::InGame || s == GameState::Bonus;
}

void ShellKeys::Pause() {
    BaseUIManager* shell = ui.Get();
    // An open panel is left as it is, so losing focus and then being paused opens it only once.
    if (!shell || shell->SettingsOpen() || !shell->settings || !RunInProgress()) return;
    shell->OpenSettings();
}

void ShellKeys::OnApplicationFocus(bool focused) {
    if (!focused) Pause();
}

void ShellKeys::OnApplicationPause(bool paused) {
    if (paused) Pause();
}

void ShellKeys::Press(const char* key) {
    BaseUIManager* shell = ui.Get();
    if (!shell) return;
    if (std::strcmp(key, "escape") == 0 || std::strcmp(key, "p") == 0) {
        if (shell->SettingsOpen())
            shell->CloseSettings();
        else
            Pause();
        return;
    }
    if (std::strcmp(key, "space") == 0 || std::strcmp(key, "return") == 0) {
        // Open settings come before the screens beneath, so the key closes them before it can
        // press a button there.
        if (shell->SettingsOpen()) {
            shell->CloseSettings();
        } else if (Shown(shell->winPanel) && Pressable(shell->nextLevelButton)) {
            BaseUIManager::PressButton(*shell->nextLevelButton);
        } else if (Shown(shell->gameOverPanel) && Pressable(shell->restartButton)) {
            BaseUIManager::PressButton(*shell->restartButton);
        } else if (const GameStateHandler* handler = GameStateHandler::Instance();
                   handler && handler->CurrentState() == GameState::Init && !fingerDown) {
            // Tap and Steer share one finger id, so tapping while steering would send a second
            // Down for a finger already held.
            Tap();
        }
    }
}

Engine::Vec2 ShellKeys::FingerStart() const {
    // The middle of the road below the ball: no button of the run's interface lies there.
    const Engine::InputSystem* input = Input();
    // Without an input system a 540 x 1170 screen is assumed, which puts the finger at (270,
    // 725.4).
    const Engine::Vec2 screen = input ? input->ScreenSize() : Engine::Vec2(540.0f, 1170.0f);
    return Engine::Vec2(screen.x * 0.5f, screen.y * 0.62f);
}

void ShellKeys::Tap() {
    Engine::InputSystem* input = Input();
    if (!input) return;
    const Engine::Vec2 at = FingerStart();
    input->QueuePointer(KeyFinger, at, Engine::RawPhase::Down, false);
    input->QueuePointer(KeyFinger, at, Engine::RawPhase::Up, false);
}

void ShellKeys::Steer(int direction, float seconds) {
    Engine::InputSystem* input = Input();
    if (!input) return;
    // Left and right held together also arrive as 0. The finger is lifted once; further calls with
    // 0 queue nothing.
    if (direction == 0) {
        if (fingerDown) input->QueuePointer(KeyFinger, fingerAt, Engine::RawPhase::Up, false);
        fingerDown = false;
        return;
    }
    // The first call only puts the finger down; movement starts with the next one.
    if (!fingerDown) {
        fingerAt = FingerStart();
        input->QueuePointer(KeyFinger, fingerAt, Engine::RawPhase::Down, false);
        fingerDown = true;
        return;
    }
    fingerAt.x += static_cast<float>(direction) * SteerPixelsPerSecond * seconds;
    input->QueuePointer(KeyFinger, fingerAt, Engine::RawPhase::Move, false);
}

void ShellKeys::Update() {
    const Engine::InputSystem* input = Input();
    if (!input) return;
    for (const char* key : {"escape", "p", "space", "return"})
        if (input->GetKeyDown(key)) Press(key);
    int direction = 0;
    if (input->GetKey("left") || input->GetKey("a")) --direction;
    if (input->GetKey("right") || input->GetKey("d")) ++direction;
    const BaseUIManager* shell = ui.Get();
    // An open panel lifts the finger even while a direction key is still held.
    if (shell && shell->SettingsOpen()) direction = 0;
    Steer(direction, Engine::Time::UnscaledDeltaTime());
}

void ShellKeys::OnDisable() {
    // Update does not run while disabled, so a held finger must be lifted here or it would stay
    // down.
    Steer(0, 0.0f);
}

}  // namespace VantorCore
