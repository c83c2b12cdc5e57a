#pragma once

namespace Game {

// The start-upgrade panel: open while a run is being prepared, closed once it starts.
class IStartUpgradeManager {
public:
    virtual ~IStartUpgradeManager() = default;
    virtual void Open() = 0;
    virtual void Close() = 0;
};

}  // namespace Game
