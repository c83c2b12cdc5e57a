#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace Engine {

class World;

// A set of root objects and everything under them. Searches walk the roots in order and each
// hierarchy depth first, so "the first" always means the same object.
class Scene {
public:
    Scene(World& world, std::string name, int buildIndex);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    const std::string& Name() const { return name; }
    int BuildIndex() const { return buildIndex; }
    World& GetWorld() const { return *world; }

    // The new object is active and, outside a prefab build, already awake.
    GameObject* CreateObject(std::string objectName, Transform* parent = nullptr);

    const std::vector<GameObject*>& RootObjects() const { return roots; }
    size_t ObjectCount() const { return objects.size(); }

    // The first component of type T on an active object (or any object), in hierarchy order.
    template <class T>
    T* Find(bool includeInactive = false) const {
        for (GameObject* root : roots) {
            if (root->IsDestroying()) continue;
            if (T* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* root : roots) {
            if (root->IsDestroying()) continue;
            auto part = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    // An active object by name, in hierarchy order.
    GameObject* FindObject(std::string_view objectName) const;

private:
    friend class World;
    friend class Transform;
    void AddRoot(GameObject* go, int index = -1);
    void RemoveRoot(GameObject* go);
    void Adopt(std::unique_ptr<GameObject> go);
    std::unique_ptr<GameObject> Release(GameObject* go);

    World* world;
    std::string name;
    int buildIndex;
    std::vector<std::unique_ptr<GameObject>> objects;  // ownership only; order is meaningless
    std::vector<GameObject*> roots;                    // hierarchy order
};

}  // namespace Engine
