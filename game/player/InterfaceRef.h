#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Game {

// A weak handle to a component seen through one of its interfaces. Ref<T> needs an engine object;
// the ball's optional collaborators are interfaces that a later feature implements on a component,
// so the component's liveness is checked through its Ref and the interface pointer is only handed
// out while that component is alive and not being destroyed.
template <class I>
class InterfaceRef {
public:
    InterfaceRef() = default;
    InterfaceRef(std::nullptr_t) {}
    InterfaceRef(I* target) { Set(target); }  // NOLINT(google-explicit-constructor)

    void Set(I* target) {
        iface = target;
        component = dynamic_cast<Engine::Component*>(target);
        if (!component) iface = nullptr;  // only components can be watched for their lifetime
    }
    I* Get() const {
        Engine::Component* c = component.Get();
        if (!c || c->IsDestroying()) return nullptr;
        return iface;
    }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { Set(nullptr); }

private:
    Engine::Ref<Engine::Component> component;
    I* iface = nullptr;
};

}  // namespace Game
