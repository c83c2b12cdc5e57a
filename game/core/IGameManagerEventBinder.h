#pragma once

#include "engine/core/Component.h"

namespace VantorCore {

// Connects other managers' events to the game manager's reactions. `state` is the game manager; a
// binder given anything else does nothing.
class IGameManagerEventBinder {
public:
    virtual ~IGameManagerEventBinder() = default;
    virtual void Bind(Engine::Component& state) = 0;
};

}  // namespace VantorCore
