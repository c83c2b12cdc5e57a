#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Game {

// Instantiates named templates on request and remembers the clones it was asked to track, so they
// can be removed by time, by id or all at once. A template is a registered prefab; a template given
// as an object is cloned by re-instantiating the prefab it was built from.
class InstantiateManager final : public Engine::Component {
public:
    struct Template {
        std::string name;    // what callers ask for
        std::string prefab;  // what is instantiated
    };
    std::vector<Template> templateList;

    void AddTemplate(std::string prefabName) { templateList.push_back({prefabName, prefabName}); }
    // Keyed by the object's name; objects not built from a prefab cannot be cloned and are skipped.
    void AddTemplate(const Engine::GameObject& templateObject);

    // Instantiates under `parent`, records the clone by instance id and, with destroyInTime, removes
    // it after timeToDestroy seconds. Null (with an error logged) for a name not in the table.
    Engine::GameObject* GetClone(const std::string& name, bool destroyInTime, float timeToDestroy,
                                 Engine::Transform* parent);
    // The same, not recorded.
    Engine::GameObject* GetClone(const std::string& name, Engine::Transform* parent);

    void DestroyClone(Engine::GameObject* clone, float destroyTime);
    void DestroyClone(int32_t instanceID);
    void DestroyAllClones();

    bool IsRecorded(int32_t instanceID) const { return clonedObjectDict.count(instanceID) != 0; }
    size_t RecordedCount() const { return clonedObjectDict.size(); }

private:
    const std::string* PrefabFor(const std::string& name);
    Engine::GameObject* Make(const std::string& name, Engine::Transform* parent);

    std::unordered_map<std::string, std::string> prefabDict;
    bool prefabDictFilled = false;
    std::map<int32_t, Engine::Ref<Engine::GameObject>> clonedObjectDict;
};

}  // namespace Game
