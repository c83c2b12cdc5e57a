#pragma once

#include <memory>

namespace Game {

class CameraManager;
class ICosmeticManager;
class IGameFlow;
class ResourceContainer;

// The cosmetics store screen: set up once at start-up, opened by its button or by a remote forced
// opening at chosen levels, closed back to the state the game was in.
class IStoreUIManager {
public:
    virtual ~IStoreUIManager() = default;
    virtual void Initialize(IGameFlow& game, const std::shared_ptr<ResourceContainer>& resources,
                            CameraManager* cameras, ICosmeticManager* cosmetics) = 0;
    virtual void OpenStore() = 0;
    virtual void CloseStore() = 0;
};

}  // namespace Game
