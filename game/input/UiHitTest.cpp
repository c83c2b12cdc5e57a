#include "game/input/UiHitTest.h"

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScreenSpace.h"
#include "engine/ui/UiSystem.h"

namespace Game {

namespace {
const UiClearPointScope* clearPoint = nullptr;
}  // namespace

UiClearPointScope::UiClearPointScope(Engine::Vec2 bottomLeftPixels) : outer(clearPoint), point(bottomLeftPixels) {
    clearPoint = this;
}

UiClearPointScope::~UiClearPointScope() {
    clearPoint = outer;
}

bool IsScreenPointOverUi(Engine::Vec2 bottomLeftPixels) {
    // The same point (a NaN never matches, so it is always asked).
    if (clearPoint && clearPoint->point.x == bottomLeftPixels.x && clearPoint->point.y == bottomLeftPixels.y)
        return false;
    Engine::World* world = Engine::World::TryCurrent();
    if (!world) return false;
    const Engine::UiSystem* ui = world->GetSystem<Engine::UiSystem>();
    if (!ui) return false;
    Engine::Vec2 screen = ui->ScreenSize();
    // The point was measured against the input system's screen; prefer its height when it knows one.
    if (const Engine::InputSystem* input = world->GetSystem<Engine::InputSystem>()) {
        const Engine::Vec2 inputScreen = input->ScreenSize();
        if (inputScreen.y > 0.0f) screen = inputScreen;
    }
    return ui->IsPointerOverUi(Engine::ScreenSpace::ToPlatform(bottomLeftPixels, screen));
}

}  // namespace Game
