#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;
class World;

// A named node of a scene: it owns its components (its Transform first) and, through the Transform,
// sits in the hierarchy. Objects are created by a Scene or a prefab builder and freed by Destroy.
class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& Name() const { return name; }
    void SetName(std::string n) { name = std::move(n); }
    const std::string& Tag() const { return tag; }
    void SetTag(std::string t) { tag = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag == t; }
    int Layer() const { return layer; }
    void SetLayer(int l) { layer = l; }

    Transform& GetTransform() { return *transform; }
    const Transform& GetTransform() const { return *transform; }
    Scene* GetScene() const { return scene; }

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    void SetActive(bool value);

    // Adding a component at run time wakes it at once when the object is active.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* c = owned.get();
        constexpr Hook implemented = detail::HookProbe::Of<T>();
        Component* base = c;
        base->implementedHooks = implemented;
        base->concreteType = &detail::ComponentType::Of<T>();
        Attach(std::move(owned));
        return c;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (c->IsDestroying()) continue;
            if (T* t = detail::ComponentAs<T>(c.get(), c->concreteType)) return t;
        }
        return nullptr;
    }
    template <class T>
    bool TryGetComponent(T*& out) const {
        out = GetComponent<T>();
        return out != nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        CollectOwn(out);
        return out;
    }
    // Itself first, then its children depth first in hierarchy order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform->Children()) {
            GameObject& go = child->GetGameObject();
            if (go.IsDestroying()) continue;
            if (auto* t = go.GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // The same into a list the caller keeps, emptied first, so a caller asking every frame can
    // reuse its storage.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren(out, includeInactive);
    }
    // Itself first, then each parent up to the root.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->ParentObject()) {
            if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy)) continue;
            if (auto* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInParent(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const GameObject* go = this; go; go = go->ParentObject()) {
            if (go->IsDestroying() || (!includeInactive && !go->activeInHierarchy)) continue;
            go->CollectOwn(out);
        }
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // Whether any component on this object (destroyed ones perhaps included) overrides one of the
    // given hooks; false means none of them needs to hear about it.
    bool AnyComponentImplements(Hook hook) const { return Includes(componentHooks, hook); }
    GameObject* ParentObject() const;
    // The prefab this object was built from, empty for objects made by hand.
    const std::string& PrefabName() const { return prefabName; }

private:
    friend class Scene;
    friend class World;
    friend class Prefabs;
    GameObject(std::string name, Scene* scene);

    void Attach(std::unique_ptr<Component> component);
    void RefreshComponentHooks();
    template <class T>
    void CollectOwn(std::vector<T*>& out) const {
        for (const auto& c : components) {
            if (c->IsDestroying()) continue;
            if (T* t = detail::ComponentAs<T>(c.get(), c->concreteType)) out.push_back(t);
        }
    }
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy) return;
        CollectOwn(out);
        for (Transform* child : transform->Children()) {
            const GameObject& go = child->GetGameObject();
            if (!go.IsDestroying()) go.CollectInChildren(out, includeInactive);
        }
    }

    std::string name;
    std::string tag = "Untagged";
    std::string prefabName;
    int layer = 0;
    Scene* scene = nullptr;
    Transform* transform = nullptr;
    std::vector<std::unique_ptr<Component>> components;
    Hook componentHooks = Hook::None;  // every hook any of the components implements
    bool activeSelf = true;
    bool activeInHierarchy = false;  // becomes true once the World has activated it
    int32_t sceneIndex = -1;         // position in the scene's object list
    bool awaitingBuild = false;      // created inside an open build; woken when it closes
};

template <class T>
T* Component::As() {
    return detail::ComponentAs<T>(this, concreteType);
}
template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject->GetComponentInParent<T>(includeInactive);
}

}  // namespace Engine
