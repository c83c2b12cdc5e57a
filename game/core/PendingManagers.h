#pragma once

#include "engine/core/Component.h"

// Stand-ins for the managers that other subsystems provide (upgrades, the store and the remote
// visuals). Each carries only what game/core itself calls, under the name the real manager
// uses, so the game manager can be built and tested before they land. When a real manager arrives,
// its type replaces the stand-in in GameManager.h and the stand-in is deleted here.
namespace Game::Pending {

class UpgradeManager : public Engine::Component {};
class StoreUIManager : public Engine::Component {};
class RemoteMaterialChanger : public Engine::Component {};
struct ResourceContainer {};

}  // namespace Game::Pending
