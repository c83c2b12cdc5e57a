/*
 * Passes a level's win or fail to the end-screen provider in the current world, looked up afresh
 * on each call.
 */
#include "game/core/LevelMono.h"

#include "engine/core/World.h"
#include "engine/storage/Log.h"
#include "game/core/ILevelEndScreens.h"

namespace VantorCore {

namespace {
ILevelEndScreens* FindScreens() {
    Engine::World* world = Engine::World::TryCurrent();
    ILevelEndScreens* screens = world ? world->Find<ILevelEndScreens>() : nullptr;
    // With no world or no provider, the level's end is only logged: both callers skip the screen
    // on null.
    if (!screens) Engine::Log::Error("UI Manager cannot be null");
    return screens;
}
}  // namespace

void LevelMono::Initialize() {
    if (!isInitialized) isInitialized = true;
}

void LevelMono::FireLevelWinCase() {
    if (ILevelEndScreens* screens = FindScreens()) screens->ShowWinCase();
}

void LevelMono::FireLevelFailCase() {
    if (ILevelEndScreens* screens = FindScreens()) screens->ShowFailCase();
}

}  // namespace VantorCore
