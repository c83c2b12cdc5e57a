/*
 * Picks the canvas scaler's match value from the screen's shape, on enabling and again every late
 * update, so a resized window is followed: 1080x1920 gives 0, 1920x1080 gives 1.
 */
#include "game/presentation/CanvasOrientationMatch.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiSystem.h"

namespace Game {

void CanvasOrientationMatch::Apply() {
    auto* scaler = GetComponent<Engine::Ui::CanvasScaler>();
    Engine::World* world = Engine::World::TryCurrent();
    if (!scaler || !world) return;
    const Engine::Vec2 screen = world->System<Engine::Ui::UiSystem>().ScreenSize();
    scaler->matchWidthOrHeight = MatchFor(screen.x, screen.y);
}

}  // namespace Game
