#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Game {

class InstantiateManager;

// The instantiate manager's calls for one template name, keeping the last clone. Each Get returns
// null when there is no instantiate manager in the scene or the template is missing.
class CloneObject {
public:
    CloneObject() = default;
    explicit CloneObject(std::string cloneName) : CloneName(std::move(cloneName)) {}

    std::string CloneName;
    Engine::Ref<Engine::GameObject> Clone;
    int32_t CloneInstanceID = 0;

    // Recorded, placed at `pos`, removed after the given time.
    Engine::GameObject* GetTimeDependentClone(const Engine::Vec3& pos, float secondsToDestroy,
                                              Engine::Transform* parent = nullptr);
    // Recorded, removed by one of the DestroyClone handlers when an event fires.
    Engine::GameObject* GetEventDependentClone(Engine::Transform* parent = nullptr);
    // Not recorded.
    Engine::GameObject* GetFreeClone(Engine::Transform* parent = nullptr);

    // Event handlers: remove the last event-dependent clone, or the clone with this id.
    template <class Sender, class Args>
    requires(!std::is_integral_v<std::remove_cvref_t<Args>>) void DestroyClone(Sender&& /*sender*/,
                                                                               Args&& /*args*/) {
        DestroyLast();
    }
    template <class Sender>
    void DestroyClone(Sender&& /*sender*/, int32_t instanceID) {
        DestroyById(instanceID);
    }
    void DestroyLast();
    void DestroyById(int32_t instanceID);

private:
    static InstantiateManager* Manager();
    Engine::GameObject* Keep(Engine::GameObject* clone);
};

}  // namespace Game
