/*
 * Creates the managers named by the resource container as children of this object and initialises
 * them in list order.
 */
#include "game/core/ManagerHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefabs.h"
#include "engine/storage/Log.h"
#include "game/core/IManager.h"

namespace VantorCore {

void ManagerHandler::Start() {
    if (!resourceContainer) {
        Engine::Log::Error("Manager Handler has no resource container; no managers were created");
        return;
    }
    for (const std::string& name : resourceContainer->GetManagers()) {
        Engine::GameObject* instance = Engine::Instantiate(name, &GetTransform());
        if (!instance) {
            Engine::Log::Error("Manager Handler: no manager template named \"" + name + "\"");
            continue;
        }
        // Runs before the next template is instantiated, so a manager's Init can't count on those
        // later in the list.
        for (IManager* manager : instance->GetComponentsInChildren<IManager>()) manager->Init();
    }
}

}  // namespace VantorCore
