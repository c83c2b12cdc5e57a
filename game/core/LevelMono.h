#pragma once

#include "engine/core/Component.h"
#include "game/core/IInitializable.h"

namespace VantorCore {

// The base of a level as the level manager knows it: the root component of a level template.
class LevelMono : public Engine::Component, public IInitializable {
public:
    void Initialize() override;
    // Ask the interface for the win / fail screen.
    virtual void FireLevelWinCase();
    virtual void FireLevelFailCase();

    bool IsInitialized() const { return isInitialized; }

protected:
    LevelMono() = default;

private:
    bool isInitialized = false;
};

}  // namespace VantorCore
