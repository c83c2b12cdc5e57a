#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "game/remote/IManagerContainer.h"

namespace VantorCore {

// Instantiates every manager template of its container under its own object before its first
// frame, and calls Init on each IManager in them, in hierarchy order.
class ManagerHandler : public Engine::Component {
public:
    void SetResourceContainer(std::shared_ptr<const IManagerContainer> container) {
        resourceContainer = std::move(container);
    }

protected:
    void Start() override;

private:
    std::shared_ptr<const IManagerContainer> resourceContainer;
};

}  // namespace VantorCore
