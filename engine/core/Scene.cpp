/*
 * Owns a scene's objects and keeps the ordered list of roots that searches start from. Ownership
 * and hierarchy are separate: Adopt and Release move the owning pointer, while the roots list and
 * each Transform's children hold plain pointers. CreateObject settles both before the world hears
 * of the new object.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/World.h"

namespace Engine {

Scene::Scene(World& w, std::string n, int index) : world(&w), name(std::move(n)), buildIndex(index) {}

Scene::~Scene() = default;

GameObject* Scene::CreateObject(std::string objectName, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(objectName), this));
    GameObject* go = owned.get();
    Adopt(std::move(owned));
    // A parent already being destroyed is ignored, and the object becomes a root of this scene.
    if (parent && !parent->IsDestroying()) {
        // A child lives in its parent's scene.
        Scene* target = parent->GetGameObject().GetScene();
        if (target != this) {
            auto moved = Release(go);
            target->Adopt(std::move(moved));
            go->scene = target;
        }
        go->transform->parent = parent;
        parent->children.push_back(go->transform);
        go->transform->MarkDirty();
    } else {
        AddRoot(go);
    }
    world->OnObjectCreated(*go);
    return go;
}

GameObject* Scene::FindObject(std::string_view objectName) const {
    std::vector<const Transform*> stack;
    // Pushed in reverse so they pop in order: roots A and B, with C under A, are visited A, C, B.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(&(*it)->GetTransform());
    while (!stack.empty()) {
        const Transform* t = stack.back();
        stack.pop_back();
        GameObject& go = t->GetGameObject();
        if (go.IsDestroying() || !go.ActiveInHierarchy()) continue;
        if (go.Name() == objectName) return &go;
        const auto& kids = t->Children();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

void Scene::AddRoot(GameObject* go, int index) {
    if (index < 0 || index >= static_cast<int>(roots.size()))
        roots.push_back(go);
    else
        roots.insert(roots.begin() + index, go);
}

void Scene::RemoveRoot(GameObject* go) {
    auto it = std::find(roots.begin(), roots.end(), go);
    if (it != roots.end()) roots.erase(it);
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    // Must equal the object's place in the list, because Release uses it instead of searching.
    go->sceneIndex = static_cast<int32_t>(objects.size());
    go->scene = this;
    objects.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::Release(GameObject* go) {
    const int32_t i = go->sceneIndex;
    std::unique_ptr<GameObject> out = std::move(objects[static_cast<size_t>(i)]);
    // The last object fills the gap: with five objects, releasing index 1 moves index 4 there and
    // renumbers it. Releasing the last one needs no move, and its entry is already null.
    if (static_cast<size_t>(i) + 1 != objects.size()) {
        objects[static_cast<size_t>(i)] = std::move(objects.back());
        objects[static_cast<size_t>(i)]->sceneIndex = i;
    }
    objects.pop_back();
    out->sceneIndex = -1;
    return out;
}

}  // namespace Engine
