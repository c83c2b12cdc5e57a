/*
 * Builds an object around its Transform and passes activation changes and newly attached
 * components on to the World, which runs their hooks.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace Engine {

GameObject::GameObject(std::string n, Scene* s) : name(std::move(n)), scene(s) {
    components.reserve(4);  // the Transform and, nearly always, a few more: grown once, not twice
    auto t = std::make_unique<Transform>();
    transform = t.get();
    transform->gameObject = this;
    transform->awoken = true;
    transform->implementedHooks = Hook::None;
    transform->concreteType = &detail::ComponentType::Of<Transform>();
    components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::ParentObject() const {
    Transform* p = transform->Parent();
    return p ? &p->GetGameObject() : nullptr;
}

void GameObject::SetActive(bool value) {
    if (activeSelf == value) return;
    // Stored before the call, because RefreshActivation combines this flag with the parent's state
    // to decide whether anything changes.
    activeSelf = value;
    if (scene) scene->GetWorld().RefreshActivation(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject = this;
    // A component added during teardown, say from an OnDisable, starts out destroying too, so
    // GetComponent skips it.
    if (destroying) c.destroying = true;
    componentHooks |= c.implementedHooks;
    components.push_back(std::move(component));
    if (scene) scene->GetWorld().OnComponentAttached(c);
}

// Rebuilt from None after a removal, since a remaining component may implement the same hook and
// its bit must then stay set.
void GameObject::RefreshComponentHooks() {
    componentHooks = Hook::None;
    for (const auto& c : components) componentHooks |= c->implementedHooks;
}

}  // namespace Engine
