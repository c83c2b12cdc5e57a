#pragma once

// The manager templates the ManagerHandler brings up at start, as prefab names in start order.

#include <string>
#include <vector>

namespace Game {

struct ManagerDataContainer {
    std::vector<std::string> managerList;
};

}  // namespace Game
