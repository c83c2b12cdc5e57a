#pragma once

#include <string>
#include <vector>

namespace VantorCore {

// Where a ManagerHandler takes its manager templates from (the shared resource asset): prefab
// names, in the order they are brought up.
class IManagerContainer {
public:
    virtual ~IManagerContainer() = default;
    virtual std::vector<std::string> GetManagers() const = 0;
};

}  // namespace VantorCore
