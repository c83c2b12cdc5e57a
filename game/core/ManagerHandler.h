#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace VantorCore {

// Where a ManagerHandler takes its manager templates from (the shared resource asset): prefab
// names, in the order they are brought up.
class IManagerContainer {
public:
    virtual ~IManagerContainer() = default;
    virtual std::vector<std::string> GetManagers() const = 0;
};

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
